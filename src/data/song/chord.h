// Chord symbols of the score ("Eb", "Cm7", "Bb/D", "Abmaj7", "Bb7sus4"):
// the pitch classes a note may take when it falls on a beat of the chord.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace song {

struct Chord {
  std::string symbol;
  uint16_t tones = 0;  // bit k: pitch class k (0 = C)

  bool contains(int note) const { return (tones >> (note % 12)) & 1; }
};

std::optional<Chord> parse_chord(std::string_view symbol);

}  // namespace song
