// A Standard MIDI File of played notes, for listening to the song through a
// General MIDI synthesizer: one song tick per MIDI tick, 40 to the quarter at
// 0.8 s, instruments as their General MIDI programs, velocity 127, and a
// note-off when the channel's next note starts.
#pragma once

#include <cstdint>
#include <vector>

#include "song_playback.h"

namespace song {

// Programs loaded before the first tick, as the music start-up does:
// channel k gets instrument k + 1.
constexpr uint8_t kStartupChannels = 4;

std::vector<uint8_t> midi_file(const std::vector<PlayedNote>& notes, uint32_t end_tick);

}  // namespace song
