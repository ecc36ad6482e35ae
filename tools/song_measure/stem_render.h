// One stem of the song: the recorded writes played through the host's sound
// engine that the options choose, the same mix as the player's, with only the chosen channels
// sounding (OPL2 and MIDI channel k are the same voice of the song).
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/options.h"
#include "song_recording.h"

namespace song_measure {

struct StemChoice {
  std::bitset<16> channels;  // those that sound
  bool fm = true;            // the OPL2 part
  bool midi = true;          // the General MIDI part
};

// Interleaved 16-bit stereo at the engine's rate, from machine time 0 to
// the recording's end.
std::vector<int16_t> render_stem(const SongRecording& recording, const StemChoice& choice,
                                 const host::Options& options);

}  // namespace song_measure
