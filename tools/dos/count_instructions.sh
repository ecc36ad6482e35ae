#!/usr/bin/env bash
# Counts the instructions and the code bytes the DOS program executes per
# frame: the timer interrupt, the sand step and the three typewriter steps,
# over windows of frames. The intro's DOS objects, compiled once more with
# -m32 (the same instructions), run as a Linux program under callgrind with
# the far memory as descriptor-table segments; the code bytes are those of
# the same instructions in STORMHBR.COM, prefixes included.
# DOSBox charges one cycle an instruction (port accesses cost extra, see
# --ticks); a real 386 also pays for the bytes and the memory accesses.
#
# Usage: tools/dos/count_instructions.sh BUILD_DIR [--length N] FIRST...
#          N frames (default 100) from each FIRST frame (frame 1 is the first)
#        tools/dos/count_instructions.sh BUILD_DIR --ticks FIRST LAST
#          the timer interrupt of each frame FIRST to LAST: the heaviest ticks
# Needs valgrind. Fast-forwarding runs uninstrumented; a window of 100 frames
# takes some seconds.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR [--length N] FIRST... | --ticks FIRST LAST}
shift
length=100
ticks=
case "${1:-}" in
  --length) length=$2; shift 2 ;;
  --ticks) ticks=1; shift ;;
esac
[ $# -ge 1 ] || { sed -n '12,16p' "$0" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "count_instructions.sh: needs valgrind" >&2; exit 2; }
cmake --build "$build" --target dos_count dos_STORMHBR > /dev/null
objects=$build/src/pc/dos/objects
program=$objects/count_main
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each instruction of the counting build: address, function, index in the
# function without the counting build's own instructions, length. Then each
# instruction of the real objects: function, index, length.
{ objdump -s -j .count_extra "$program" 2>/dev/null || true; } | awk '/^ [0-9a-f]+ / {
    for (i = 2; i <= 5 && length($i) == 8 && $i ~ /^[0-9a-f]+$/; ++i)
      printf "%s%s%s%s\n", substr($i, 7, 2), substr($i, 5, 2), substr($i, 3, 2), substr($i, 1, 2)
  }' | sed 's/^0*//' > "$work/extra"
objdump -d --insn-width=16 "$program" | awk -v extra="$work/extra" '
  BEGIN { while ((getline a < extra) > 0) skip[a] = 1 }
  /^[0-9a-f]+ <.*>:$/ { fn = $2; gsub(/[<>:]/, "", fn); index_in_fn = 0; next }
  /^ *[0-9a-f]+:\t/ {
    split($0, field, "\t"); address = field[1]; gsub(/[ :]/, "", address)
    n = split(field[2], bytes, " "); if (n == 0) next
    if (address in skip) print address, fn, -1, n
    else print address, fn, index_in_fn++, n
  }' > "$work/count_instructions"
objdump -d -m i8086 --insn-width=16 "$objects/STORMHBR.elf" | awk '
  /^[0-9a-f]+ <.*>:$/ { fn = $2; gsub(/[<>:]/, "", fn); index_in_fn = 0; next }
  /^ *[0-9a-f]+:\t/ { split($0, field, "\t"); n = split(field[2], bytes, " "); if (n > 0) print fn, index_in_fn++, n }
  ' > "$work/real_instructions"
# The intro's functions must be the same instructions in both builds; only
# the machine's (pc::, the start, the block copies) differ.
awk 'NR == FNR { if ($3 >= 0) counted[$2]++; next } { real[$1]++ }
     END { for (f in real) if (f in counted && counted[f] != real[f] && f !~ /^_ZN2pc/ && f !~ /^mem/ && f != "_start")
             printf "count_instructions.sh: %s has %d instructions here and %d in STORMHBR.COM\n", f, counted[f], real[f] }' \
  "$work/count_instructions" "$work/real_instructions" >&2

# For each callgrind dump: "DUMP INSTRUCTIONS BYTES READS WRITES", the
# intro's code only. A cost line is an instruction's executions, except the
# one after a calls= line (a call's inclusive cost). READS and WRITES are the
# calls of in8 and out8, the port accesses.
totals() {
  awk -v instructions="$work/count_instructions" -v real="$work/real_instructions" '
    BEGIN {
      while ((getline line < instructions) > 0) { split(line, f, " "); fn[f[1]] = f[2]; at[f[1]] = f[3]; len32[f[1]] = f[4] }
      while ((getline line < real) > 0) { split(line, f, " "); len16[f[1] " " f[2]] = f[3]; known[f[1]] = 1 }
    }
    FNR == 1 { if (NR > 1) report(); file = FILENAME; skip = 0; run = bytes = reads = writes = 0 }
    /^calls=/ { skip = 1; next }
    /^0x[0-9a-f]+ [0-9]+$/ {
      if (skip) { skip = 0; next }
      a = substr($1, 3); n = $2
      if (!(a in fn) || !(fn[a] in known) || at[a] < 0) next
      key = fn[a] " " at[a]
      run += n
      bytes += n * (key in len16 ? len16[key] : len32[a])
      if (at[a] == 0 && fn[a] == "_ZN2pc3in8Et") reads += n
      if (at[a] == 0 && fn[a] == "_ZN2pc4out8Eth") writes += n
    }
    function report() { printf "%s %d %d %d %d\n", file, run, bytes, reads, writes }
    END { if (NR > 0) report() }' "$@"
}

run() {  # run PART ARGS...: dumps in $work/PART.*
  local part=$1
  shift
  valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no --dump-instr=yes --dump-line=no \
    --compress-pos=no --compress-strings=no --callgrind-out-file="$work/$part.%p" "$program" "$@" \
    > "$work/$part.out" 2> "$work/$part.log" || { cat "$work/$part.log" >&2; exit 1; }
}

# A run's dumps in the order they were written: PART.PID.1, PART.PID.2, ...
dumps() { ls "$work" | awk -F. -v part="$1" '$1 == part && NF == 3 && $3 ~ /^[0-9]+$/ { print $3, $0 }' | sort -n | awk -v dir="$work" '{ print dir "/" $2 }'; }

if [ -n "$ticks" ]; then
  first=$1
  last=${2:?--ticks FIRST LAST}
  run interrupt ticks "$first" "$last"
  totals $(dumps interrupt) | awk -v first="$first" '{ print first + NR - 1, $2, $3, $4, $5 }' |
    sort -k2,2nr > "$work/ticks"
  # DOSBox charges a port read CYCLES / 1024 cycles and a write CYCLES / 1365.
  cycles=${CYCLES:-5602}
  echo "timer interrupt in frames $first-$last (the entry stub's 20-odd instructions not included):"
  awk -v c="$cycles" '{ sum += $2; ports += $4 * int(c / 1024) + $5 * int(c / 1365); n++ }
    END { printf "  mean %.0f instructions, %.0f cycles of port delays at cycles=fixed %d\n", sum / n, ports / n, c }' "$work/ticks"
  echo "  heaviest ticks (instructions, code bytes, port reads and writes, DOSBox cycles at $cycles):"
  head -10 "$work/ticks" | awk -v c="$cycles" '{
    printf "    frame %6d: %6d instructions %6d bytes %5d reads %4d writes = %6d cycles\n", $1, $2, $3, $4, $5,
      $2 + $4 * int(c / 1024) + $5 * int(c / 1365) }'
  exit 0
fi

for part in all sand writer interrupt; do run "$part" windows "$part" "$length" "$@" & done
wait
firsts=($(printf '%s\n' "$@" | sort -n))
for part in all sand writer interrupt; do
  totals $(dumps "$part") | awk -v part="$part" -v list="${firsts[*]}" '
    BEGIN { split(list, first, " ") } { print first[NR], part, $2, $3, $4, $5 }' >> "$work/table"
done
for first in "${firsts[@]}"; do
  falling=$(awk -v f="$first" '$1 == "window" && $2 ~ "^" f "-" { print $4 }' "$work/all.out")
  echo "frames $first-$((first + length - 1)), $falling grains falling on average; per frame:"
  awk -v f="$first" -v n="$length" -v falling="$falling" '
    $1 == f { instructions[$2] = $3 / n; bytes[$2] = $4 / n; reads[$2] = $5 / n; writes[$2] = $6 / n }
    END {
      split("all sand writer interrupt", order, " ")
      name["all"] = "whole frame"; name["sand"] = "sand step"; name["writer"] = "3 typewriter steps"
      name["interrupt"] = "timer interrupt"
      for (i = 1; i <= 4; ++i)
        printf "  %-20s %9.0f instructions %9.0f code bytes\n", name[order[i]], instructions[order[i]], bytes[order[i]]
      if (falling > 0) printf "  sand step per falling grain: %.1f instructions, %.1f code bytes\n", instructions["sand"] / falling, bytes["sand"] / falling
      # A tick of 20 ms at cycles=fixed C holds 20 C cycles; a port read
      # costs C / 1024 of them, a write C / 1365.
      printf "  port accesses: %.0f reads, %.0f writes; one frame a tick from about cycles=fixed %.0f\n", reads["all"], writes["all"],
        instructions["all"] / (20 - reads["all"] / 1024 - writes["all"] / 1365)
    }' "$work/table"
done
