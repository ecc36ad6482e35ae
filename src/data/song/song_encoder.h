// Turns one part of the score into a track's events and bytes: notes in time
// order, the gaps between them made of the track's delays, a loop at the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
  uint32_t line = 0;   // of a note: where the score writes it
  uint32_t column = 0;
};

struct EncodeFault {
  uint16_t bar = 0;
  uint32_t line = 0;  // of the bar
  std::string message;
};

struct EncodedTrack {
  std::vector<TrackEvent> events;
  std::vector<uint8_t> bytes;
  // A gap that the track's delays cannot make; the track stops there.
  std::optional<EncodeFault> fault;
};

// An exact rule makes every gap of the delays it lists; any other makes it
// of as few delays as the format allows, in its steps of 5 ticks.
EncodedTrack encode_track(const Score& score, const TrackRule& rule, int track);

}  // namespace song
