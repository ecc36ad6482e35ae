#!/usr/bin/env bash
# The window's processor cost beside DOSBox's: each runs as a whole process
# on a virtual X display (Xvfb) with SDL's dummy audio driver, DOSBox running
# the DOS program at its minimum speed (cycles=fixed 5600, output=surface).
# After a warm-up, the user and system time of the whole process (all its
# threads) over the measured seconds, as a share of one core, at each
# display size and scale.
#
# Usage: bench/window_cpu.sh [BUILD] [options]
#   --seconds S     measure for S seconds (default 20)
#   --warm-up W     start measuring after W seconds (default 5)
#   --sizes LIST    Xvfb screen sizes (default "1024x768 1280x1024")
#   --scales LIST   window scales (default "1 2"; DOSBox uses normal2x at 2)
#   --cycles N      DOSBox's cycles=fixed (default 5600)
#   --no-dosbox     measure the window alone
#
# BUILD (default build) holds stormharbour and dos/STORMHBR.COM. Variables
# such as SDL_RENDER_DRIVER reach the window as they are. Run it on a quiet
# machine: the figures are processor time, but a loaded machine still moves
# them a little.
set -euo pipefail

build=build
seconds=20
warm_up=5
sizes="1024x768 1280x1024"
scales="1 2"
cycles=5600
dosbox=1
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --warm-up) warm_up=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --scales) scales=$2; shift 2 ;;
    --cycles) cycles=$2; shift 2 ;;
    --no-dosbox) dosbox=0; shift ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    -*) echo "window_cpu.sh: unknown option $1" >&2; exit 2 ;;
    *) build=$1; shift ;;
  esac
done
player=$build/stormharbour
program=$build/dos/STORMHBR.COM
[ -x "$player" ] || { echo "window_cpu.sh: no $player (build first)" >&2; exit 2; }
tools=(Xvfb xdotool)
[ "$dosbox" = 1 ] && tools+=(dosbox)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "window_cpu.sh: $tool is not installed" >&2; exit 2; }
done
[ "$dosbox" = 0 ] || [ -f "$program" ] || { echo "window_cpu.sh: no $program" >&2; exit 2; }

scratch=$(mktemp -d)
xvfb=
child=
cleanup() {
  [ -n "$child" ] && kill -9 "$child" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/home" "$scratch/c"
[ "$dosbox" = 0 ] || cp "$program" "$scratch/c/STORMHBR.COM"
hz=$(getconf CLK_TCK)

start_xvfb() {  # start_xvfb WxH
  rm -f "$scratch/display"
  Xvfb -displayfd 3 -noreset -screen 0 "$1x24" -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  [ -s "$scratch/display" ] || { echo "window_cpu.sh: Xvfb did not start" >&2; exit 1; }
  display=":$(tr -d '\n' < "$scratch/display")"
}
stop_xvfb() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null || true
  xvfb=
}

# User plus system clock ticks of a whole process; the fields after the
# command name, which may hold spaces.
process_ticks() {
  local stat
  stat=$(cat "/proc/$1/stat")
  stat=${stat##*) }
  set -- $stat
  echo $((${12} + ${13}))
}

# Measures the running $child; sets share (% of a core) and threads.
measure() {
  sleep "$warm_up"
  kill -0 "$child" 2>/dev/null || { echo "window_cpu.sh: $1 ended during the warm-up" >&2; cat "$scratch/err" >&2; exit 1; }
  local t0 c0 t1 c1
  t0=$(date +%s%N)
  c0=$(process_ticks "$child")
  sleep "$seconds"
  kill -0 "$child" 2>/dev/null || { echo "window_cpu.sh: $1 ended while measured" >&2; cat "$scratch/err" >&2; exit 1; }
  c1=$(process_ticks "$child")
  t1=$(date +%s%N)
  threads=$(awk '/^Threads:/ { print $2 }' "/proc/$child/status")
  share=$(awk -v c=$((c1 - c0)) -v hz="$hz" -v ns=$((t1 - t0)) 'BEGIN { printf "%.1f", 100 * c / hz / (ns / 1e9) }')
}

stop_child() {
  kill -TERM "$child" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$child" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$child" 2>/dev/null || true
  wait "$child" 2>/dev/null || true
  child=
}

wait_for_window() {  # wait_for_window NAME
  DISPLAY=$display timeout 20 xdotool search --sync --name "$1" >/dev/null 2>&1 ||
    { echo "window_cpu.sh: no $1 window" >&2; cat "$scratch/err" >&2; exit 1; }
}

run_window() {  # run_window SCALE; sets window_share, window_threads, window_fps
  env DISPLAY="$display" SDL_AUDIODRIVER=dummy "$player" --scale "$1" --stats >/dev/null 2>"$scratch/err" &
  child=$!
  wait_for_window StormHarbour
  measure window
  window_share=$share
  window_threads=$threads
  stop_child
  # "N frames, M ticks in S s; ...": the window kept its pace.
  window_fps=$(sed -n 's/.*: \([0-9]*\) frames, [0-9]* ticks in \([0-9.]*\) s.*/\1 \2/p' "$scratch/err" |
               awk '{ printf "%.1f", $1 / $2 }')
  [ -n "$window_fps" ] || { echo "window_cpu.sh: the window printed no figures" >&2; cat "$scratch/err" >&2; exit 1; }
}

run_dosbox() {  # run_dosbox SCALE; sets dosbox_share, dosbox_threads
  local scaler=none
  [ "$1" = 1 ] || scaler="normal$1x"
  cat > "$scratch/dosbox.conf" <<CONF
[sdl]
fullscreen=false
output=surface
autolock=false
[render]
frameskip=0
aspect=false
scaler=$scaler
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=normal
cputype=auto
cycles=fixed $cycles
[mixer]
rate=22050
[sblaster]
sbtype=sb16
oplmode=opl2
[midi]
mpu401=intelligent
mididevice=none
[speaker]
pcspeaker=false
[autoexec]
mount c "$scratch/c"
c:
STORMHBR.COM
CONF
  env DISPLAY="$display" HOME="$scratch/home" SDL_AUDIODRIVER=dummy dosbox -conf "$scratch/dosbox.conf" \
    >/dev/null 2>"$scratch/err" &
  child=$!
  wait_for_window DOSBox
  measure DOSBox
  dosbox_share=$share
  dosbox_threads=$threads
  stop_child
}

echo "Whole-process processor time, % of one core, over $seconds s after $warm_up s (SDL_AUDIODRIVER=dummy)"
if [ "$dosbox" = 1 ]; then
  printf '%-10s %-5s %-8s %-8s %-7s %-8s %-8s %s\n' Xvfb scale window threads fps DOSBox threads window/DOSBox
else
  printf '%-10s %-5s %-8s %-8s %s\n' Xvfb scale window threads fps
fi
for size in $sizes; do
  start_xvfb "$size"
  for scale in $scales; do
    run_window "$scale"
    if [ "$dosbox" = 1 ]; then
      run_dosbox "$scale"
      ratio=$(awk -v w="$window_share" -v d="$dosbox_share" 'BEGIN { if (d > 0) printf "%.2f", w / d; else print "-" }')
      printf '%-10s %-5s %-8s %-8s %-7s %-8s %-8s %s\n' "$size" "$scale" "$window_share" "$window_threads" \
        "$window_fps" "$dosbox_share" "$dosbox_threads" "$ratio"
    else
      printf '%-10s %-5s %-8s %-8s %s\n' "$size" "$scale" "$window_share" "$window_threads" "$window_fps"
    fi
  done
  stop_xvfb
done
