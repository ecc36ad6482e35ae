// How the two sound devices become what the listener hears: the level of
// each part in the mix and the General MIDI synthesizer's tuning. Every
// backend that mixes the FM chip with a General MIDI synthesizer (the native
// engine, the web page) takes these values, so the song sounds the same.
#pragma once

#include <array>

#include "intro_facts.h"

namespace host::sound {

// The FM chip plays the intro's F-numbers, whose semitones come out a
// little flat of equal temperament at A = 440 Hz (the chip's clock is
// 3,579,545 Hz / 72). Per pitch class C, C#, ..., B, in cents: the General
// MIDI synthesizer is tuned to these so the two devices play in tune.
inline constexpr std::array<double, 12> kFmPitchCents = {-9.45, -11.34, -9.47, -9.02, -10.06, -8.88,
                                                         -9.72, -9.18,  -10.97, -9.01, -9.89, -10.78};

// The song's lead (its MIDI channels come from the song). On the General
// MIDI synthesizer it gets this channel volume (controller 7; 100 is the
// default, the gain goes with the square of the value): a little over the
// accompaniment; the score's doubled strikes carry the tune on both devices.
inline constexpr std::array<int, 2> kLeadMidiChannels = {intro_facts::kLeadMidiChannels[0],
                                                          intro_facts::kLeadMidiChannels[1]};
inline constexpr int kLeadMidiVolume = 104;

// Each part's gain in the mix, on full-scale samples: the FM core's 16-bit
// output and the synthesizer's float output. Chosen with
// tools/song_measure/measure.sh over a period of the song: with each of the
// three FM cores the lead is within 2.5 LU of the rest, the climax 3 LU or more
// over the theme's first statement, the mix about -18 LUFS, its true peak
// under -1 dBTP.
inline constexpr float kOplGain = 0.82f;
inline constexpr float kMidiGain = 1.2f;

// The page's synthesizer (spessasynth with the TimGM6mb sound font) at the
// level of FluidSynth with FluidR3_GM natively, so that the gains above
// hold: over one whole period of the song the page's full mix then has the
// native mix's RMS level.
inline constexpr double kPageSynthLevel = 0.669;

}  // namespace host::sound
