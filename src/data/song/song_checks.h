// Holds an encoded track to every figure of its rule. Each broken figure gives
// one problem that names the track and says how far off it is, and where in
// the score it lies when one place is at fault.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "song_encoder.h"
#include "song_rules.h"

namespace song {

struct SongProblem {
  std::string message;
  uint32_t line = 0;  // in the score, from 1; 0 for the song as a whole
  uint32_t column = 0;
};

std::vector<SongProblem> check_track(const TrackRule& rule, const EncodedTrack& track, int index, uint32_t length);

// The MIDI bytes of each tick where notes start, every track together, as
// any pass after the first sends them: at most kMaxTickMidiBytes.
std::vector<SongProblem> check_tick_load(const std::vector<EncodedTrack>& tracks);

}  // namespace song
