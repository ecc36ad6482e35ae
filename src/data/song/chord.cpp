/*
 * Turns a chord symbol into a 12-bit set of pitch classes: the root is split off first, then a
 * bass after a slash, and what remains must equal a suffix in the quality table. Anything left
 * unexplained makes the whole symbol invalid.
 */
#include "chord.h"

#include <array>
#include <initializer_list>

namespace song {

namespace {

// Intervals are semitones above the root.
struct Quality {
  std::string_view suffix;
  std::initializer_list<int> intervals;
};

const std::array<Quality, 19> kQualities = {{
    {"", {0, 4, 7}},
    {"m", {0, 3, 7}},
    {"5", {0, 7}},
    {"7", {0, 4, 7, 10}},
    {"maj7", {0, 4, 7, 11}},
    {"m7", {0, 3, 7, 10}},
    {"6", {0, 4, 7, 9}},
    {"m6", {0, 3, 7, 9}},
    {"sus2", {0, 2, 7}},
    {"sus4", {0, 5, 7}},
    {"7sus4", {0, 5, 7, 10}},
    {"add9", {0, 2, 4, 7}},
    {"madd9", {0, 2, 3, 7}},
    {"9", {0, 2, 4, 7, 10}},
    {"m9", {0, 2, 3, 7, 10}},
    {"maj9", {0, 2, 4, 7, 11}},
    {"dim", {0, 3, 6}},
    {"m7b5", {0, 3, 6, 10}},
    {"aug", {0, 4, 8}},
}};

// "Eb" -> 3; the accidental is part of the root.
std::optional<int> parse_root(std::string_view text, size_t& length) {
  static constexpr std::array<int, 7> kLetterClass = {9, 11, 0, 2, 4, 5, 7};
  if (text.empty() || text[0] < 'A' || text[0] > 'G') return std::nullopt;
  int pitch_class = kLetterClass[static_cast<size_t>(text[0] - 'A')];
  length = 1;
  if (text.size() > 1 && (text[1] == 'b' || text[1] == '#')) {
    // A flat adds 11 rather than taking 1 away, so the sum stays positive for the remainder: Cb
    // gives 0 + 11 = 11, Ab gives 20 % 12 = 8.
    pitch_class += text[1] == 'b' ? 11 : 1;
    length = 2;
  }
  return pitch_class % 12;
}

}  // namespace

std::optional<Chord> parse_chord(std::string_view symbol) {
  size_t root_length = 0;
  const auto root = parse_root(symbol, root_length);
  if (!root) return std::nullopt;
  std::string_view rest = symbol.substr(root_length);
  std::optional<int> bass;
  if (const size_t slash = rest.find('/'); slash != std::string_view::npos) {
    size_t bass_length = 0;
    bass = parse_root(rest.substr(slash + 1), bass_length);
    // The bass must fill everything after the slash, so "C/Bbm" is refused.
    if (!bass || slash + 1 + bass_length != rest.size()) return std::nullopt;
    rest = rest.substr(0, slash);
  }
  for (const Quality& quality : kQualities) {
    // The whole suffix is compared, so "m" cannot catch "m7" and the table's order is free.
    if (quality.suffix != rest) continue;
    Chord chord;
    chord.symbol = std::string(symbol);
    // Cm7 sets bits 0, 3, 7 and 10, which is 0x489. A bass already in the chord, as in Bb/D,
    // changes nothing.
    for (int interval : quality.intervals) chord.tones |= static_cast<uint16_t>(1u << ((*root + interval) % 12));
    if (bass) chord.tones |= static_cast<uint16_t>(1u << *bass);
    return chord;
  }
  return std::nullopt;
}

}  // namespace song
