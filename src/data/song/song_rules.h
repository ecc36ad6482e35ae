// The fixed shape of the song that the sequencer plays: per track its part of
// the score, channels, instruments, sizes, note range and delays. The compiler
// holds the score to every figure here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "score.h"

namespace song {

struct VoiceRule {
  uint8_t channel = 0;
  uint8_t instrument = 0;               // sent with the channel's first note; 0: the channel has it already
  std::optional<uint32_t> first_tick;   // where the voice must enter
};

struct TrackRule {
  Part part = kLead;
  std::array<VoiceRule, 2> voices;  // score voices a and b
  uint16_t bytes = 0;
  uint16_t notes = 0;
  uint16_t delay_bytes = 0;
  uint8_t lowest = 0;
  uint8_t highest = 0;
  std::vector<uint32_t> short_delays;  // ticks; the track uses each of them, and no other
  std::vector<uint32_t> long_delays;   // ticks, likewise
  uint32_t opening_delay = 0;          // a long delay that is the track's first event and its only one; 0: none
  std::optional<uint8_t> first_note;   // of voice a
  // false: a board's own song, held only to the rules of the song format and
  // the sequencer (notes in range, tracks equally long), with any delays;
  // the figures above but part, voices and range are then not looked at.
  bool exact = true;
};

struct SongRules {
  std::vector<TrackRule> tracks;
  uint32_t length = 0;  // ticks that every track's delays add up to
};

// The velocity byte of a voice's first note.
constexpr uint8_t kFirstVelocity = 254;
// What the MPU-401 may receive in one tick: a note is a Note Off and a Note
// On (6 bytes), a note that brings its instrument a Program Change more (2).
constexpr uint32_t kMaxTickMidiBytes = 42;

const SongRules& stormharbour_rules();

// What any board's own song keeps: the four parts on the built-in song's
// tracks, channels and instruments, notes 13 to 108 (OPL2 blocks 0 to 7),
// any delays, every track as long as the score (`length` 0).
const SongRules& board_song_rules();

// Song bytes, notes and ticks a board's song may have: the block's song
// capacity and a period the 16-bit tick counts of a host can hold.
inline constexpr uint32_t kLongestBoardSong = 65535;

}  // namespace song
