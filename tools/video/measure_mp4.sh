#!/usr/bin/env bash
# The MP4 that --video writes, in figures: how long the whole command takes
# for a 30-second run at the default size, the file's bit rate, and its PSNR
# against the lossless MKV of the same run at the same size (mp4_psnr, RGB
# as a player shows it; ffmpeg's psnr filter on the YUV planes beside it).
#
# Usage: tools/video/measure_mp4.sh BUILD_DIR [RUNS]
#   RUNS timed runs (default 5); the median and the fastest are reported.
#   CPUS=0,1 runs every command under taskset on those processors, as on a
#   machine with two of them. SECONDS_RUN=N records N seconds (default 30).
# A benchmark: the speed depends on the machine and on what else runs; the
# load average at the start is printed with the times.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR [RUNS]}
runs=${2:-5}
length=${SECONDS_RUN:-30}
program=$(cd "$build" && pwd)/stormharbour
psnr_tool=$(cd "$build" && pwd)/tools/video/mp4_psnr
[ -x "$program" ] && [ -x "$psnr_tool" ] || { echo "measure_mp4.sh: build $build first (stormharbour, mp4_psnr)" >&2; exit 2; }
pin=()
[ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) processors${CPUS:+, the runs on $CPUS}"
times=()
for ((k = 1; k <= runs; ++k)); do
  rm -f run.mp4
  start=$(date +%s.%N)
  "${pin[@]}" "$program" --headless --seconds "$length" --video run.mp4 > /dev/null
  end=$(date +%s.%N)
  times+=("$(echo "$end - $start" | bc -l)")
  printf "run %d: %.2f s\n" "$k" "${times[-1]}"
done
sorted=($(printf '%s\n' "${times[@]}" | sort -g))
median=${sorted[$(( runs / 2 ))]}
printf "%s s of intro written in %.2f s (median of %d; %.1fx real time), fastest %.2f s (%.1fx)\n" "$length" \
  "$median" "$runs" "$(echo "$length / $median" | bc -l)" "${sorted[0]}" "$(echo "$length / ${sorted[0]}" | bc -l)"

rate() { ffprobe -v error "$@" -of csv=p=0 run.mp4 | head -1; }
total=$(rate -show_entries format=bit_rate)
video=$(rate -select_streams v:0 -show_entries stream=bit_rate)
audio=$(rate -select_streams a:0 -show_entries stream=bit_rate)
printf "%d bytes: %.2f Mbit/s in all, the picture %.2f, the sound %.0f kbit/s (%s)\n" "$(stat -c %s run.mp4)" \
  "$(echo "$total / 1000000" | bc -l)" "$(echo "$video / 1000000" | bc -l)" "$(echo "$audio / 1000" | bc -l)" \
  "$(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,profile,level,pix_fmt,width,height \
     -of compact=p=0:nk=1 run.mp4)"

"$program" --headless --seconds "$length" --video run.mkv --video-scale 2 > /dev/null
echo "against the lossless MKV: $("$psnr_tool" run.mp4 run.mkv)"
ffmpeg -nostdin -hide_banner -i run.mp4 -i run.mkv -lavfi "[0:v][1:v]psnr" -f null - 2>&1 |
  sed -n 's/.*PSNR \(y:[0-9.]*\) \(u:[0-9.]*\) \(v:[0-9.]*\) .*/ffmpeg psnr filter on the YUV planes: \1 \2 \3 dB/p'
