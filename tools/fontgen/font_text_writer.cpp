/*
 * Turns glyphs into the text art format: a fixed comment header per kind of file, then the glyphs
 * in the order given, which the caller must make match the header.
 */
#include "font_text_writer.h"

namespace fontgen {

namespace {

// Takes the header by value and appends to it. The newline before "glyph" ends up as a blank line,
// because the header and each row already end in one.
std::string glyph_rows(std::string text, const std::vector<NamedGlyph>& glyphs) {
  for (const NamedGlyph& glyph : glyphs) {
    text += "\nglyph ";
    text += glyph.name;
    text += "\n";
    for (const std::vector<uint8_t>& row : glyph.shades) {
      // One character per pixel keeps the columns aligned, so a shade must stay a single digit;
      // shade_glyph yields at most 7.
      for (uint8_t shade : row) text += shade == 0 ? '.' : static_cast<char>('0' + shade);
      text += "\n";
    }
  }
  return text;
}

}  // namespace

std::string font_text(const std::vector<NamedGlyph>& glyphs) {
  return glyph_rows(
      "# StormHarbour's typeface: 43 glyphs in code order (A-Z, 0-9, ! / - ( ) : .).\n"
      "# Each glyph is a line \"glyph X\" and 24 rows, one character per pixel column,\n"
      "# exactly the glyph's width. '.' is transparent, 1-7 are the shades (7 the\n"
      "# lightest). Rows 0 and 23 stay empty and every column holds ink.\n"
      "# Lines starting with '#' and blank lines are ignored.\n"
      "# Origin and licence: ORIGIN.md.\n",
      glyphs);
}

std::string full_glyphs_text(const std::vector<NamedGlyph>& glyphs) {
  return glyph_rows(
      "# The full font's J, K, Z and 7, which the built-in font leaves as single\n"
      "# dots: a board with `font full` draws them with these. The format of\n"
      "# font.txt: a line \"glyph X\" and 24 rows, one character per pixel column;\n"
      "# here each glyph's width is its rows' own (1 to 24 columns). '.' is\n"
      "# transparent, 1-7 are the shades (7 the lightest). Rows 0 and 23 stay\n"
      "# empty and every column holds ink.\n"
      "# Origin and licence: ORIGIN.md.\n",
      glyphs);
}

}  // namespace fontgen
