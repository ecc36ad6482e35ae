/*
 * Builds both variants of the font once, on first use, and hands out references that stay valid
 * from then on. One pass over the glyphs lays their columns back to back, taken from the built-in
 * font or from the drawn replacements.
 */
#include "board/board_font.h"

#include "board/assets.h"
#include "data/font.h"

namespace board {
namespace {

// Glyph indexes of J, K, Z and 7, the order of the full glyphs' assets.
constexpr int kFullGlyphIndex[4] = {'J' - 0x41, 'K' - 0x41, 'Z' - 0x41, 0x62 - 0x41};

BoardFont make_font(bool full) {
  BoardFont font;
  const uint8_t* builtin = assets::kBuiltinFont;
  const uint8_t* drawn = assets::kFullGlyphColumns;
  for (int i = 0; i < kGlyphCount; ++i) {
    const uint8_t width = kBuiltinGlyphWidths[i];
    int full_index = -1;
    for (int k = 0; k < 4; ++k)
      if (kFullGlyphIndex[k] == i) full_index = k;
    if (full && full_index >= 0) {
      const uint8_t drawn_width = assets::kFullGlyphWidths[full_index];
      font.widths[static_cast<size_t>(i)] = drawn_width;
      font.columns.insert(font.columns.end(), drawn, drawn + drawn_width * kColumnBytes);
    } else {
      font.widths[static_cast<size_t>(i)] = width;
      font.columns.insert(font.columns.end(), builtin, builtin + width * kColumnBytes);
    }
    // Both sources move on whether or not they were copied, so the next glyph finds its own
    // columns. `drawn` relies on kFullGlyphIndex rising: 9, 10, 25, 33.
    builtin += width * kColumnBytes;
    if (full_index >= 0) drawn += assets::kFullGlyphWidths[full_index] * kColumnBytes;
  }
  return font;
}

}  // namespace

const BoardFont& board_font(bool full) {
  static const BoardFont dotted = make_font(false);
  static const BoardFont drawn = make_font(true);
  return full ? drawn : dotted;
}

}  // namespace board
