#!/bin/sh
# The song as a listener hears it, in figures:
#
#   tools/song_measure/measure.sh BUILD_DIR [OUT_DIR] [song_stems options]
#
# Renders the stems with BUILD_DIR's song_stems into OUT_DIR (default: a
# temporary folder, removed afterwards), prints the clicks of the mix and of
# the FM part by both click rules (bar.beat.sixteenth, the FM channels keyed
# on there and each one's own step), then through ffmpeg's EBU R128 meter for
# every section of the score: the integrated loudness of the mix and of the FM
# part alone, the mix against section A, and the lead against the rest of the
# song (LU) in the mix, on the FM chip alone and on the General MIDI
# synthesizer alone; and for the whole period the same with true peaks.
#
# The lead's FM stem is the FM capture with the key-on bit of every channel
# but 6 and 7 cleared, the rest's the reverse (what a listener with only an
# OPL2 hears of each); the lead is measured where it sounds (the meter's gate
# leaves out its silences), the rest over the whole period.
set -eu
build=${1:?usage: measure.sh BUILD_DIR [OUT_DIR] [song_stems options]}
shift
out=
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  out=$1
  shift
fi
if [ -z "$out" ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"
"$build/tools/song_measure/song_stems" "$out" "$@"

# loudness FILE START END: integrated loudness (LUFS) and true peak (dBTP)
loudness() {
  ffmpeg -nostdin -hide_banner -nostats -i "$out/$1" \
    -af "atrim=start=$2:end=$3,ebur128=peak=true:framelog=verbose" -f null - 2>&1 |
    awk '/Summary:/ { s = 1 } s && $1 == "I:" { i = $2 } s && $1 == "Peak:" { p = $2 } END { print i, p }'
}

echo
printf '%-10s %-6s %9s %6s %9s %12s %12s %12s\n' section bars "mix LUFS" "vs A" "FM LUFS" "lead mix LU" "lead FM LU" \
  "lead GM LU"
a_level=
while read -r name first last start end; do
  set -- $(loudness mix.wav "$start" "$end")
  mix=$1 mix_peak=$2
  set -- $(loudness fm.wav "$start" "$end")
  fm=$1 fm_peak=$2
  set -- $(loudness lead.wav "$start" "$end") $(loudness rest.wav "$start" "$end")
  lead_mix=$(awk -v l="$1" -v r="$3" 'BEGIN { if (l < -69) print "-"; else printf "%+.1f", l - r }')
  set -- $(loudness fm_lead.wav "$start" "$end") $(loudness fm_rest.wav "$start" "$end")
  lead_fm=$(awk -v l="$1" -v r="$3" 'BEGIN { if (l < -69) print "-"; else printf "%+.1f", l - r }')
  set -- $(loudness gm_lead.wav "$start" "$end") $(loudness gm_rest.wav "$start" "$end")
  lead_gm=$(awk -v l="$1" -v r="$3" 'BEGIN { if (l < -69) print "-"; else printf "%+.1f", l - r }')
  [ "$name" = A ] && a_level=$mix
  versus=$(awk -v m="$mix" -v a="$a_level" 'BEGIN { if (a == "") print "-"; else printf "%+.1f", m - a }')
  printf '%-10s %-6s %9s %6s %9s %12s %12s %12s\n' "$name" "$first-$last" "$mix" "$versus" "$fm" "$lead_mix" "$lead_fm" \
    "$lead_gm"
  if [ "$name" = song ]; then
    song_line="mix $mix LUFS, true peak $mix_peak dBTP; FM part $fm LUFS, true peak $fm_peak dBTP"
    lead_line="lead against the rest: mix $lead_mix LU, FM chip alone $lead_fm LU, General MIDI alone $lead_gm LU"
  fi
done < "$out/sections.txt"
echo
echo "whole period: $song_line"
echo "whole period: $lead_line"
echo "(vs A: the mix against section A; lead LU: the lead's channels against all the others)"
