#!/usr/bin/env bash
# Finds the lowest DOSBox "cycles=fixed N" at which the intro still runs one
# frame per tick through its heaviest stretch, using the DOS test build
# RATE.COM: it counts the ticks that each of its 500-frame windows takes
# (frames 2000-2500, 2500-3000, 3000-3500, 3500-4000, 4000-4500 and
# 6000-6500, all 2000 grains in play; 500 ticks when every frame ends within
# its tick) and writes "A B TICKS" for each to RATE.TXT. A speed keeps up
# when every window took 500 ticks.
#
# Usage: tools/dos/measure_cycles.sh BUILD_DIR [LOW HIGH [STEP]]
#   LOW must be too slow and HIGH fast enough (default 3000 and 30000); the
#   search stops when they are STEP apart (default 100). Each round runs
#   several DOSBox sessions side by side (PROBES, default up to 8); each
#   runs in real time, a little over 2 minutes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: $0 BUILD_DIR [LOW HIGH [STEP]]}
low=${2:-3000}
high=${3:-30000}
step=${4:-100}
probes=${PROBES:-$(( $(nproc) > 8 ? 8 : $(nproc) ))}
program="$build/dos/RATE.COM"
[ -f "$program" ] || { echo "measure_cycles.sh: no $program (build with the tests on)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes the windows' "A B TICKS" lines at `cycles` to $work/N.rate, or fails.
measure() {
  local cycles=$1 folder="$work/$1"
  "$here/dosbox_run.sh" --timeout 1200 --cycles "fixed $cycles" "$folder" "$program" > "$folder.log" 2>&1 &&
    [ -s "$folder/RATE.TXT" ] && tr -d '\r' < "$folder/RATE.TXT" > "$work/$cycles.rate"
}

keeps_up() { awk '$3 != 500 { slow = 1 } END { exit slow }' "$work/$1.rate"; }

report() {  # report CYCLES: one line with every window
  awk -v c="$1" '{ line = line sprintf("  %d-%d: %d", $1, $2, $3) } END { printf "cycles=fixed %d:%s ticks\n", c, line }' "$work/$1.rate"
}

failed() {
  echo "measure_cycles.sh: the run at cycles=fixed $1 failed:" >&2
  cat "$work/$1.log" >&2
  exit 1
}

measure "$low" & low_job=$!
measure "$high" & high_job=$!
wait "$low_job" || failed "$low"
wait "$high_job" || failed "$high"
report "$low"
report "$high"
if keeps_up "$low"; then echo "LOW $low already keeps up" >&2; exit 1; fi
if ! keeps_up "$high"; then echo "HIGH $high does not keep up" >&2; exit 1; fi

while [ $((high - low)) -gt "$step" ]; do
  gap=$(( (high - low) / (probes + 1) ))
  [ "$gap" -ge 1 ] || gap=1
  candidates=()
  for ((k = 1; k <= probes; ++k)); do
    cycles=$((low + k * gap))
    [ "$cycles" -lt "$high" ] && candidates+=("$cycles")
  done
  jobs_started=()
  for cycles in "${candidates[@]}"; do measure "$cycles" & jobs_started+=($!); done
  for k in "${!candidates[@]}"; do wait "${jobs_started[$k]}" || failed "${candidates[$k]}"; done
  for cycles in "${candidates[@]}"; do
    report "$cycles"
    if keeps_up "$cycles"; then
      [ "$cycles" -lt "$high" ] && high=$cycles
    else
      [ "$cycles" -gt "$low" ] && low=$cycles
    fi
  done
  # Slower speeds that kept up above a faster one that did not: take the
  # fastest failure as the floor, so the answer is never too low.
  [ "$low" -lt "$high" ] || { echo "measure_cycles.sh: results not monotonic" >&2; exit 1; }
done
worst=$(sort -k3,3nr "$work/$low.rate" | head -1 | awk '{ print $1 "-" $2 ", took " $3 }')
echo "lowest cycles=fixed that keeps one frame per tick in every window: $high"
echo "at $low the worst window, frames $worst ticks for 500 frames"
