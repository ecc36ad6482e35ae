// Reads compiled song bytes the way the sequencer does and lists the notes it
// would start, with their ticks: the ground truth for an audition.
#pragma once

#include <cstdint>
#include <vector>

namespace song {

struct PlayedNote {
  uint32_t tick = 0;
  uint8_t channel = 0;
  uint8_t instrument = 0;  // 1..4 loaded with the note, 0 none
  uint8_t note = 0;
};

// Every note started before `ticks`, track by track in time order, the loop
// followed as often as it takes. Tracks start at `starts` and run to the
// next start (the last to the end of the bytes).
std::vector<PlayedNote> play_song(const std::vector<uint8_t>& bytes, const std::vector<uint16_t>& starts,
                                  uint32_t ticks);

}  // namespace song
