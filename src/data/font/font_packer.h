// Packs the font's art file into the bytes of FontData: every glyph's columns
// left to right, glyphs back to back in code order, 12 bytes a column with
// row 2k's shade in bits 6-4 and row 2k+1's in bits 2-0 of byte k.
#pragma once

#include <string>
#include <vector>

#include "font_text.h"

namespace font_pack {

// Throws pack::Error, naming the glyph, for any rule the art breaks.
std::vector<uint8_t> pack_font(const std::string& text);

std::vector<uint8_t> pack_glyph(const Glyph& glyph);

// The full font's J, K, Z and 7, each checked and packed.
struct PackedGlyph {
  char name = 0;
  uint8_t width = 0;
  std::vector<uint8_t> columns;
};
std::vector<PackedGlyph> pack_full_glyphs(const std::string& text);

}  // namespace font_pack
