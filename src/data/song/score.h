// The song as a score: bars with chord symbols, and for each part two voices
// written as a grid of sixteenths. Format: see the head of score.txt.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chord.h"

namespace song {

constexpr uint32_t kTicksPerSixteenth = 10;
constexpr int kSixteenthsPerBar = 16;
constexpr int kSixteenthsPerBeat = 4;

enum Part : uint8_t { kLead, kPiano, kBass, kTom, kPartCount };

std::optional<Part> part_named(std::string_view name);
const char* part_name(Part part);

struct ScoreNote {
  uint32_t tick = 0;
  uint8_t voice = 0;  // 0 = a, 1 = b
  uint8_t pitch = 0;
  uint16_t bar = 0;        // bar number as written
  uint8_t sixteenth = 0;   // 0..15 within the bar
  uint32_t line = 0;       // where the note is written, from 1
  uint32_t column = 0;
};

struct ScoreBar {
  uint16_t number = 0;
  uint32_t line = 0;  // of its "bar" line
  uint32_t start = 0;   // tick
  uint32_t length = 0;  // ticks, a fermata included
  std::vector<Chord> chords;  // 1, 2 or 4, sharing the bar evenly

  const Chord& chord_at(int sixteenth) const;
};

struct Score {
  std::vector<ScoreBar> bars;
  // Per part, in time order; at one tick voice a comes before voice b.
  std::array<std::vector<ScoreNote>, kPartCount> parts;
  uint32_t length = 0;  // ticks
};

// The first thing the score cannot be read past.
struct ScoreFault {
  uint32_t line = 0;
  uint32_t column = 0;  // of the word at fault; 0 for the whole line
  uint16_t bar = 0;     // the bar it is in; 0 before the first
  std::string message;

  // "line L (bar B): message", as the build reports it.
  std::string text() const;
};

struct ScoreReading {
  Score score;
  std::optional<ScoreFault> fault;
};

ScoreReading read_score(std::string_view text);

// read_score for the build: throws pack::Error with the fault's text.
Score parse_score(std::string_view text);

}  // namespace song
