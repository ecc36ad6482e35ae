/*
 * Walks a text once with a running cursor and records the columns its glyphs ink.
 */
#include "typewriter_cursor.h"

#include "data/font.h"

namespace page_script {

TextExtent measure_text(uint16_t x, const std::vector<uint8_t>& text, const uint8_t* widths) {
  constexpr int kGap = 2;
  constexpr int kSpace = 15;
  if (widths == nullptr) widths = kBuiltinGlyphWidths;
  TextExtent extent;
  int cursor = x;
  bool gap_due = false;  // the last step ended with a glyph or a wait
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t b = text[i];
    // The gap is added only once another byte follows. With glyphs 8 wide at x 10, glyph, space,
    // glyph ink columns 10 to 17 and 35 to 42, since 18 + 2 + 15 = 35.
    if (gap_due) cursor += kGap;
    gap_due = false;
    if (b == 0x20) {
      cursor += kSpace;
    } else if (b >= 0x01 && b <= 0x1F) {
      gap_due = true;
    } else if (b >= kFirstCharacterCode && b < kFirstCharacterCode + kGlyphCount) {
      const int width = widths[b - kFirstCharacterCode];
      if (!extent.drawn) extent.first_column = cursor;
      extent.drawn = true;
      extent.last_column = cursor + width - 1;
      cursor += width;
      gap_due = true;
    } else {
      extent.bad_byte = i;
      break;
    }
  }
  return extent;
}

}  // namespace page_script
