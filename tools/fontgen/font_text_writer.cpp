#include "font_text_writer.h"

namespace fontgen {

std::string font_text(const std::vector<NamedGlyph>& glyphs) {
  std::string text =
      "# StormHarbour's typeface: 43 glyphs in code order (A-Z, 0-9, ! / - ( ) : .).\n"
      "# Each glyph is a line \"glyph X\" and 24 rows, one character per pixel column,\n"
      "# exactly the glyph's width. '.' is transparent, 1-7 are the shades (7 the\n"
      "# lightest). Rows 0 and 23 stay empty and every column holds ink.\n"
      "# Lines starting with '#' and blank lines are ignored.\n"
      "# Origin and licence: ORIGIN.md.\n";
  for (const NamedGlyph& glyph : glyphs) {
    text += "\nglyph ";
    text += glyph.name;
    text += "\n";
    for (const std::vector<uint8_t>& row : glyph.shades) {
      for (uint8_t shade : row) text += shade == 0 ? '.' : static_cast<char>('0' + shade);
      text += "\n";
    }
  }
  return text;
}

}  // namespace fontgen
