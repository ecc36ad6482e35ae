#!/usr/bin/env bash
# Runs one DOS program in DOSBox on a virtual X display and captures what it
# sends to the OPL2 (DOSBox's raw OPL capture, a DRO file) and to the
# MPU-401 (its raw MIDI capture, a Standard MIDI File). DOSBox has no
# setting that starts these captures: they are mapper actions, bound here to
# F11 and F12 and pressed with xdotool while DOSBox waits at a "pause"
# before the program, and again at one after it.
#
# Usage: tools/dos/dosbox_capture.sh FOLDER PROGRAM.COM [dosbox_run.sh options]
# Leaves OPL.DRO, MIDI.MID, OUT1.TXT and RC1.TXT in FOLDER.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 2 ] || { sed -n '2,10p' "$0" >&2; exit 2; }
folder=$1
program=$2
shift 2
for tool in Xvfb xdotool dosbox; do
  command -v "$tool" >/dev/null || { echo "dosbox_capture.sh: $tool is not installed" >&2; exit 2; }
done
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
rm -f "$folder"/*.dro "$folder"/*.mid "$folder"/OPL.DRO "$folder"/MIDI.MID

scratch=$(mktemp -d)
xvfb=
runner=
cleanup() {
  [ -n "$runner" ] && kill "$runner" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display itself and names it on descriptor 3.
Xvfb -displayfd 3 -noreset -screen 0 800x600x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "dosbox_capture.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' < "$scratch/display")"

# Only the keys bound here exist in DOSBox while this mapper file is in use.
cat > "$scratch/mapper.map" <<'MAP'
key_space "key 32"
hand_caprawopl "key 292"
hand_caprawmidi "key 293"
MAP

start_dosbox() {
  "$here/dosbox_run.sh" --display --mapper "$scratch/mapper.map" --pause "$@" "$folder" "$program" \
    > "$scratch/run.log" 2>&1 &
  runner=$!
}
start_dosbox "$@"

wait_for() {  # wait_for FILE SECONDS
  for _ in $(seq $(($2 * 10))); do
    [ -e "$1" ] && return 0
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.1
  done
  echo "dosbox_capture.sh: no $(basename "$1") after $2 s" >&2
  cat "$scratch/run.log" >&2
  return 1
}

press() {
  xdotool key "$1"
  sleep 0.3
}

# On a loaded machine DOSBox now and then ends at once without opening its
# window (it says why in the log shown); one more start is enough then.
if ! wait_for "$folder/PAUSE1.TXT" 30; then
  wait "$runner" 2>/dev/null || true
  echo "dosbox_capture.sh: starting DOSBox once more" >&2
  start_dosbox "$@"
  wait_for "$folder/PAUSE1.TXT" 30
fi
# Without a window manager the keyboard follows the pointer; the first key
# that reaches the window after that is lost, so it is a harmless one.
xdotool mousemove 100 100
sleep 0.5
press Shift_L
press F11
press F12
press space

wait_for "$folder/PAUSE2.TXT" 900
press F11
press F12
sleep 0.5
press space
if ! wait "$runner"; then
  runner=
  cat "$scratch/run.log" >&2
  exit 1
fi
runner=
for kind in dro:OPL.DRO mid:MIDI.MID; do
  found=("$folder"/*."${kind%%:*}")
  [ -f "${found[0]}" ] || { echo "dosbox_capture.sh: DOSBox wrote no .${kind%%:*} capture" >&2; exit 1; }
  mv "${found[0]}" "$folder/${kind#*:}"
done
cat "$scratch/run.log"
