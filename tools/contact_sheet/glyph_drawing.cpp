/*
 * Unpacks font columns into a canvas and sets text with them. Both text functions look up each
 * character with glyph_index and advance by the width draw_glyph returns. The corner pass works on
 * pixels already in the canvas, so it has to follow draw_logo_word with the same position.
 */
#include "glyph_drawing.h"

#include "data/font.h"

namespace contact_sheet {
namespace {

// A character's place here is its glyph index, so the order must match the width table and the
// font data.
constexpr char kNames[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!/-():.";

// Glyphs vary in width and lie end to end, so a glyph starts at the sum of the widths before it:
// after widths 10 and 12, at column 22.
int first_column(int index) {
  int column = 0;
  for (int i = 0; i < index; ++i) column += GlyphWidthTable[i];
  return column;
}

}  // namespace

int glyph_index(char character) {
  for (int i = 0; i < kGlyphCount; ++i) {
    if (kNames[i] == character) return i;
  }
  return -1;
}

int draw_glyph(Canvas& canvas, int x, int y, int index, int scale, uint8_t colour_offset) {
  const int width = GlyphWidthTable[index];
  const uint8_t* column = FontData + first_column(index) * kColumnBytes;
  for (int c = 0; c < width; ++c, column += kColumnBytes) {
    for (int k = 0; k < kColumnBytes; ++k) {
      // Each byte holds two pixels, the upper one in the high half: 0x35 is shade 3 above shade 5.
      const uint8_t shades[2] = {static_cast<uint8_t>((column[k] >> 4) & 7),
                                 static_cast<uint8_t>(column[k] & 7)};
      for (int half = 0; half < 2; ++half) {
        // Shade 0 is skipped before the offset is added; otherwise the logo's background would be
        // painted in colour 8.
        if (shades[half] == 0) continue;
        const int top = y + (2 * k + half) * scale, left = x + c * scale;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            canvas.set(left + dx, top + dy, static_cast<uint8_t>(shades[half] + colour_offset));
          }
        }
      }
    }
  }
  return width * scale;
}

int draw_typed_text(Canvas& canvas, int x, int y, const std::string& text) {
  for (char character : text) {
    const int index = glyph_index(character);
    if (index >= 0) {
      x += draw_glyph(canvas, x, y, index, 1, 0) + 2;
    } else if (character == ' ') {
      x += 15;
    }
  }
  return x;
}

int draw_logo_word(Canvas& canvas, int x, int y, const std::string& word) {
  int width = 0;
  for (char character : word) {
    const int index = glyph_index(character);
    if (index >= 0) width += draw_glyph(canvas, x + width, y, index, 2, 8);
  }
  return width;
}

void round_logo_corners(Canvas& canvas, int x, int y, int width, int height) {
  auto taken = [&](int px, int py) {
    return px >= 0 && py >= 0 && px < canvas.width() && py < canvas.height() &&
           canvas.at(px, py) != 0;
  };
  // Only upper rows are cleared while the test above reads a lower row, so working in place does
  // not let one cut cause another further down.
  for (int row = y; row < y + height; row += 2) {
    for (int pair = x; pair < x + width; pair += 2) {
      if (taken(pair, row) && !taken(pair, row - 1) && !taken(pair - 1, row)) {
        canvas.set(pair, row, 0);
      }
      if (taken(pair + 1, row) && !taken(pair + 1, row - 1) && !taken(pair + 2, row)) {
        canvas.set(pair + 1, row, 0);
      }
    }
  }
}

}  // namespace contact_sheet
