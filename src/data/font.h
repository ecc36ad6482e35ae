// The one typeface: 43 glyphs of 24 rows, stored column by column, 12 bytes
// a column (upper pixel's shade in bits 6-4, lower pixel's in bits 2-0).
// Character code n (0x41..0x6B) selects glyph n - 0x41. The intro reads the
// board's font; the built-in board's is the font of data/font/font.txt.
#pragma once

#include <stdint.h>

#include "data/board_block.h"

constexpr uint8_t kGlyphCount = kBoardGlyphCount;
constexpr uint8_t kFirstCharacterCode = 0x41;
constexpr uint8_t kGlyphRows = 24;
constexpr uint8_t kColumnBytes = 12;
// The built-in font, whose J, K, Z and 7 are single dots.
constexpr uint16_t kFontColumns = 727;
constexpr uint16_t kFontDataSize = kFontColumns * kColumnBytes;  // 8724

// The built-in font's columns per glyph, in code order: A-Z, digits 0-9,
// ! / - ( ) : .
inline constexpr uint8_t kBuiltinGlyphWidths[kGlyphCount] = {
    24, 19, 21, 22, 21, 21, 21, 24, 11, 1,  1,  22, 22, 23, 22,
    19, 22, 21, 19, 24, 22, 24, 22, 23, 23, 1,  21, 13, 17, 15,
    20, 18, 18, 1,  16, 18, 7,  21, 4,  15, 14, 7,  7};

// The board's widths and columns.
inline constexpr auto& GlyphWidthTable = Board.glyph_widths;
inline constexpr auto& FontData = Board.font_data;
