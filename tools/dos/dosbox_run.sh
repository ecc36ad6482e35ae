#!/usr/bin/env bash
# Runs DOS programs one after another in DOSBox without a display or sound
# device, in a folder mounted as C:, and reports what each left behind.
#
# Usage: tools/dos/dosbox_run.sh [options] FOLDER PROGRAM.COM [PROGRAM.COM ...]
#   --machine M     DOSBox machine type (default svga_s3; vgaonly, ega, ...)
#   --cycles C      DOSBox cycles (default max; e.g. "fixed 20000")
#   --memsize MB    emulated memory (default 16)
#   --timeout S     give up after S seconds (default 300)
#   --display       show the DOSBox window on $DISPLAY instead of none
#   --mapper FILE   DOSBox key mapper file (with --display)
#   --pause         before the first program and after the last, write
#                   PAUSE1.TXT or PAUSE2.TXT and wait for a key (for a
#                   script that drives DOSBox's keys, see dosbox_capture.sh)
#
# FOLDER is created if needed and the programs are copied into it. For the
# k-th program it holds OUTk.TXT (what the program printed, redirected) and
# RCk.TXT (its exit code as a decimal number), next to the files the
# programs wrote. A program may come more than once. DOSBox's own exit status says nothing about the
# programs, so the exit code comes from an "if errorlevel" ladder.
set -euo pipefail

machine=svga_s3
cycles=max
memsize=16
timeout_seconds=300
display=0
mapper=
pause=0
while [ $# -gt 0 ]; do
  case "$1" in
    --machine) machine=$2; shift 2 ;;
    --cycles) cycles=$2; shift 2 ;;
    --memsize) memsize=$2; shift 2 ;;
    --timeout) timeout_seconds=$2; shift 2 ;;
    --display) display=1; shift ;;
    --mapper) mapper=$2; shift 2 ;;
    --pause) pause=1; shift ;;
    --) shift; break ;;
    -*) echo "dosbox_run.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || { sed -n '2,18p' "$0" >&2; exit 2; }
folder=$1
shift
command -v dosbox >/dev/null || { echo "dosbox_run.sh: dosbox is not installed" >&2; exit 2; }

mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
scratch=$(mktemp -d)
trap '[ -n "${DOSBOX_RUN_KEEP:-}" ] || rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home"

names=()
for program in "$@"; do
  name=$(basename "$program")
  name=${name%.*}
  name=${name^^}
  cp "$program" "$folder/$name.COM"
  names+=("$name")
done
rm -f "$folder"/OUT*.TXT "$folder"/RC*.TXT

# The programs and the errorlevel ladders go in a batch file on C:, which,
# unlike [autoexec], has no size limit. Labels count to eight characters in
# DOS: L<program>_<code>.
rm -f "$folder"/PAUSE*.TXT
index=0
{
if [ "$pause" = 1 ]; then printf 'echo ready > PAUSE1.TXT\npause\n'; fi
for name in "${names[@]}"; do
  index=$((index + 1))
  echo "$name.COM > OUT$index.TXT"
  for code in $(seq 255 -1 1); do echo "if errorlevel $code goto L${index}_$code"; done
  echo "echo 0 > RC$index.TXT"
  echo "goto L${index}_D"
  for code in $(seq 255 -1 1); do
    echo ":L${index}_$code"
    echo "echo $code > RC$index.TXT"
    echo "goto L${index}_D"
  done
  echo ":L${index}_D"
done
if [ "$pause" = 1 ]; then printf 'echo ready > PAUSE2.TXT\npause\n'; fi
} | sed 's/$/\r/' > "$folder/RUN.BAT"

{
  echo "[sdl]"
  echo "fullscreen=false"
  echo "output=surface"
  echo "autolock=false"
  if [ -n "$mapper" ]; then echo "mapperfile=$mapper"; fi
  echo "[dosbox]"
  echo "machine=$machine"
  echo "memsize=$memsize"
  echo "captures=$folder"
  echo "[cpu]"
  echo "core=auto"
  echo "cputype=auto"
  echo "cycles=$cycles"
  echo "[mixer]"
  echo "rate=22050"
  echo "[sblaster]"
  echo "sbtype=sb16"
  echo "oplmode=opl2"
  echo "[midi]"
  echo "mpu401=intelligent"
  echo "mididevice=none"
  echo "[speaker]"
  echo "pcspeaker=false"
  echo "[autoexec]"
  echo "mount c \"$folder\""
  echo "c:"
  echo "call RUN.BAT"
  echo "exit"
} > "$scratch/dosbox.conf"

environment=(HOME="$scratch/home" SDL_AUDIODRIVER=dummy)
[ "$display" = 1 ] || environment+=(SDL_VIDEODRIVER=dummy)
if ! env "${environment[@]}" timeout "$timeout_seconds" dosbox -conf "$scratch/dosbox.conf" \
     > "$scratch/dosbox.log" 2>&1; then
  echo "dosbox_run.sh: DOSBox did not finish within $timeout_seconds s" >&2
  tail -5 "$scratch/dosbox.log" >&2
  exit 1
fi
index=0
for name in "${names[@]}"; do
  index=$((index + 1))
  rc="$folder/RC$index.TXT"
  if [ ! -f "$rc" ]; then
    echo "dosbox_run.sh: $name.COM (program $index) left no exit code; DOSBox said:" >&2
    tail -5 "$scratch/dosbox.log" >&2
    exit 1
  fi
  # DOS's echo ends the line with CR LF.
  tr -d ' \r\n' < "$rc" > "$scratch/code" && mv "$scratch/code" "$rc"
  echo "$index $name.COM exit code $(cat "$rc")"
done
