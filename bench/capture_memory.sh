#!/usr/bin/env bash
# The captures' memory: the largest resident size of a headless run with
# the MIDI, OPL and VGM captures, for runs of a second, 400 s and 40,000 s
# (or the lengths given), with the time each took.
#
# Usage: bench/capture_memory.sh [BUILD] [SECONDS...]
set -euo pipefail
build=${1:-build}
shift || true
lengths=("$@")
[ ${#lengths[@]} -gt 0 ] || lengths=(1 400 40000)
program="$build/stormharbour"
[ -x "$program" ] || { echo "capture_memory.sh: no $program (build it first)" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

printf '%-10s %14s %10s %s\n' seconds "max RSS (MB)" "wall (s)" "files"
for seconds in "${lengths[@]}"; do
  /usr/bin/time -f '%M %e' -o "$scratch/time" "$program" --headless --seconds "$seconds" \
    --midi-capture "$scratch/m.mid" --opl-capture "$scratch/o.dro" --vgm-capture "$scratch/v.vgm" > /dev/null
  read -r kilobytes wall < "$scratch/time"
  sizes=$(du -h "$scratch/m.mid" "$scratch/o.dro" "$scratch/v.vgm" | awk '{printf "%s %s  ", $2, $1}' | sed "s|$scratch/||g")
  printf '%-10s %14.1f %10s %s\n' "$seconds" "$(echo "$kilobytes / 1024" | bc -l)" "$wall" "$sizes"
done
