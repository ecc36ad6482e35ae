#!/usr/bin/env bash
# Finds the lowest DOSBox "cycles=fixed N" at which the intro still runs one
# frame per tick with all 2000 grains in play, using the DOS test build
# RATE.COM: it counts the ticks that frames 2000 to 2500 take (500 when every
# frame ends within its tick) and writes "2000 2500 TICKS" to RATE.TXT.
#
# Usage: tools/dos/measure_cycles.sh BUILD_DIR [LOW HIGH [STEP]]
#   LOW must be too slow and HIGH fast enough (default 5000 and 60000); the
#   search stops when they are STEP apart (default 250). Each round runs
#   several DOSBox sessions side by side; each takes a minute or more.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: $0 BUILD_DIR [LOW HIGH [STEP]]}
low=${2:-5000}
high=${3:-60000}
step=${4:-250}
probes=${PROBES:-$(( $(nproc) > 8 ? 8 : $(nproc) ))}
program="$build/dos/RATE.COM"
[ -f "$program" ] || { echo "measure_cycles.sh: no $program (build with the tests on)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints the ticks that frames 2000 to 2500 took at `cycles`, or "none".
ticks_at() {
  local cycles=$1 folder="$work/$1"
  if "$here/dosbox_run.sh" --timeout 900 --cycles "fixed $cycles" "$folder" "$program" > "$folder.log" 2>&1 &&
     [ -f "$folder/RATE.TXT" ]; then
    tr -d '\r' < "$folder/RATE.TXT" | awk '{print $3}'
  else
    echo none
  fi
}

keeps_up() { [ "$1" = 500 ]; }

for bound in "$low" "$high"; do
  ticks=$(ticks_at "$bound")
  [ "$ticks" != none ] || { echo "measure_cycles.sh: the run at cycles=fixed $bound failed" >&2; cat "$work/$bound.log" >&2; exit 1; }
  echo "cycles=fixed $bound: frames 2000-2500 took $ticks ticks"
  if [ "$bound" = "$low" ] && keeps_up "$ticks"; then echo "LOW $low already keeps up" >&2; exit 1; fi
  if [ "$bound" = "$high" ] && ! keeps_up "$ticks"; then echo "HIGH $high does not keep up" >&2; exit 1; fi
done

while [ $((high - low)) -gt "$step" ]; do
  gap=$(( (high - low) / (probes + 1) ))
  [ "$gap" -ge 1 ] || gap=1
  candidates=()
  for ((k = 1; k <= probes; ++k)); do
    cycles=$((low + k * gap))
    [ "$cycles" -lt "$high" ] && candidates+=("$cycles")
  done
  for cycles in "${candidates[@]}"; do ticks_at "$cycles" > "$work/$cycles.ticks" & done
  wait
  for cycles in "${candidates[@]}"; do
    ticks=$(cat "$work/$cycles.ticks")
    if [ "$ticks" = none ]; then
      echo "measure_cycles.sh: the run at cycles=fixed $cycles failed:" >&2
      cat "$work/$cycles.log" >&2
      exit 1
    fi
    echo "cycles=fixed $cycles: frames 2000-2500 took $ticks ticks"
    if keeps_up "$ticks"; then
      [ "$cycles" -lt "$high" ] && high=$cycles
    else
      [ "$cycles" -gt "$low" ] && low=$cycles
    fi
  done
  # Slower speeds that kept up above a faster one that did not: take the
  # fastest failure as the floor, so the answer is never too low.
  [ "$low" -lt "$high" ] || { echo "measure_cycles.sh: results not monotonic" >&2; exit 1; }
done
echo "lowest cycles=fixed that keeps one frame per tick: $high (fails at $low)"
