#!/bin/sh
# Listen to the song: the score compiled and played as a MIDI file, rendered
# to a WAV through the General MIDI soundfont, with a spectrogram to look at.
#
#   tools/song_audition/audition.sh BUILD_DIR [OUT_DIR] [PASSES]
#
# BUILD_DIR holds the built compile_song; PASSES > 1 plays through the loop,
# to hear the return to bar 1. Writes OUT_DIR/song.mid, song.wav, song.png.
set -eu
build=${1:?usage: audition.sh BUILD_DIR [OUT_DIR] [PASSES]}
out=${2:-.}
passes=${3:-1}
here=$(cd "$(dirname "$0")" && pwd)
score="$here/../../src/data/song/score.txt"
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
mkdir -p "$out"

"$build/src/data/song/compile_song" --clashes "$score" | tail -n 1
"$build/src/data/song/compile_song" --midi "$out/song.mid" "$score" "$passes"
if command -v fluidsynth >/dev/null 2>&1; then
  fluidsynth -ni -F "$out/song.wav" "$soundfont" "$out/song.mid" >/dev/null
else
  timidity -x "soundfont $soundfont" -Ow -o "$out/song.wav" "$out/song.mid" >/dev/null
fi
sox "$out/song.wav" -n remix 1 rate 16k spectrogram -x 1800 -y 600 -z 85 -o "$out/song.png"
echo "$out/song.wav, $out/song.png"
