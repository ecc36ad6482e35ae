// Reading the font's art file: a header line "glyph X" for each glyph, then
// its 24 rows of shade digits, one character per pixel column.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/font.h"

namespace font_pack {

// The glyph names in code order: A-Z, the digits, then ! / - ( ) : .
inline constexpr std::array<char, kGlyphCount> kGlyphNames = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
    'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '0', '1', '2', '3',
    '4', '5', '6', '7', '8', '9', '!', '/', '-', '(', ')', ':', '.'};

// The four codes that the built-in font leaves as single dots; the full
// font draws them (full_glyphs.txt).
inline constexpr std::array<char, 4> kFullGlyphNames = {'J', 'K', 'Z', '7'};

struct Glyph {
  char name = 0;
  int line = 0;  // of its header, for messages
  // shade[row][column], 0 transparent, 1..7 drawn
  std::vector<std::vector<uint8_t>> shade;
};

// Splits the text into its 43 glyphs in code order. Throws pack::Error on a
// missing, repeated or misplaced glyph, a wrong row count or row length, or a
// character that is not a shade.
std::vector<Glyph> read_font_text(const std::string& text);

// The full font's J, K, Z and 7 in that order, in the same format; each
// glyph's width is its rows' own, 1 to 24 columns.
std::vector<Glyph> read_full_glyphs_text(const std::string& text);

}  // namespace font_pack
