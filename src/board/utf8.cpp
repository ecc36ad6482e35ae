/*
 * Checks byte strings for well-formed UTF-8 and counts characters, going by the lead byte and the
 * top two bits of those that follow.
 */
#include "board/utf8.h"

namespace board {

size_t sequence_length(uint8_t lead) {
  // 0xC0 and 0xC1 could begin only overlong forms, and 0xF5 upwards only values above U+10FFFF, so
  // they fall through to 0.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

size_t first_invalid_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const size_t length = sequence_length(lead);
    if (length == 0 || i + length > text.size()) return i;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return i;
    if (length > 1) {
      const auto second = static_cast<uint8_t>(text[i + 1]);
      // E0 80 80, for example, would spell U+0000 in three bytes.
      const bool overlong = (lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90);
      const bool surrogate = lead == 0xED && second >= 0xA0;
      const bool too_high = lead == 0xF4 && second >= 0x90;
      if (overlong || surrogate || too_high) return i;
    }
    i += length;
  }
  return std::string_view::npos;
}

size_t character_count(std::string_view text) {
  size_t count = 0;
  for (const char c : text)
    if ((static_cast<uint8_t>(c) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace board
