// Turns one part of the score into a track's events and bytes: notes in time
// order, the gaps between them made of the track's delays, a loop at the end.
#pragma once

#include <cstdint>
#include <vector>

#include "score.h"
#include "song_rules.h"

namespace song {

struct TrackEvent {
  enum class Kind : uint8_t { note, short_delay, long_delay, loop };
  Kind kind = Kind::note;
  uint8_t channel = 0;
  uint8_t instrument = 0;
  uint8_t note = 0;
  bool velocity = false;
  uint32_t ticks = 0;  // of a delay
  uint32_t tick = 0;   // when it is read
  uint16_t bar = 0;
};

struct EncodedTrack {
  std::vector<TrackEvent> events;
  std::vector<uint8_t> bytes;
};

// Throws pack::Error for a gap that the track's delays cannot make.
EncodedTrack encode_track(const Score& score, const TrackRule& rule, int track);

}  // namespace song
