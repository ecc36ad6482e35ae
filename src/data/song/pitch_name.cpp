/*
 * Converts between note names and MIDI numbers; parsing accepts sharps and flats, printing uses
 * flats.
 */
#include "pitch_name.h"

#include <array>

namespace song {

namespace {
constexpr std::array<int, 7> kLetterClass = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
}

std::optional<int> parse_pitch(std::string_view name) {
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int pitch_class = kLetterClass[static_cast<size_t>(name[0] - 'A')];
  size_t at = 1;
  if (name[at] == 'b') {
    --pitch_class;
    ++at;
  } else if (name[at] == '#') {
    ++pitch_class;
    ++at;
  }
  bool negative = at < name.size() && name[at] == '-';
  if (negative) ++at;
  // Exactly one octave digit must end the name, so "C10" and "C4x" are refused.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return std::nullopt;
  const int octave = (negative ? -1 : 1) * (name[at] - '0');
  // Eb4 gives 12 * 5 + 3 = 63. The accidental may cross the octave: Cb4 gives 60 - 1 = 59, which
  // pitch_name writes as B3.
  const int note = 12 * (octave + 1) + pitch_class;
  if (note < 0 || note > 127) return std::nullopt;
  return note;
}

std::string pitch_name(int note) {
  static constexpr std::array<const char*, 12> kNames = {"C",  "Db", "D",  "Eb", "E",  "F",
                                                         "Gb", "G",  "Ab", "A",  "Bb", "B"};
  return std::string(kNames[static_cast<size_t>(note % 12)]) + std::to_string(note / 12 - 1);
}

}  // namespace song
