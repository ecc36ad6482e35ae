/*
 * Reads glyphs from the art text, checks each one against its rules before packing it, then either
 * joins all columns into one run of a fixed size or keeps them per glyph with a width.
 */
#include "font_packer.h"

#include "glyph_rules.h"
#include "pack_output.h"

namespace font_pack {

std::vector<uint8_t> pack_glyph(const Glyph& glyph) {
  std::vector<uint8_t> bytes;
  const size_t width = glyph.shade.front().size();
  for (size_t c = 0; c < width; ++c) {
    for (size_t k = 0; k < kColumnBytes; ++k) {
      // Shade 3 in row 12 above shade 0 in row 13 makes byte 6 of the column 0x30.
      const uint8_t upper = glyph.shade[2 * k][c];
      const uint8_t lower = glyph.shade[2 * k + 1][c];
      bytes.push_back(static_cast<uint8_t>(upper << 4 | lower));
    }
  }
  return bytes;
}

std::vector<uint8_t> pack_font(const std::string& text) {
  std::vector<uint8_t> bytes;
  for (const Glyph& glyph : read_font_text(text)) {
    check_glyph_rules(glyph);
    const std::vector<uint8_t> columns = pack_glyph(glyph);
    bytes.insert(bytes.end(), columns.begin(), columns.end());
  }
  if (bytes.size() != kFontDataSize) {
    throw pack::Error("font packs to " + std::to_string(bytes.size()) + " bytes, expected " +
                      std::to_string(kFontDataSize));
  }
  return bytes;
}

std::vector<PackedGlyph> pack_full_glyphs(const std::string& text) {
  std::vector<PackedGlyph> packed;
  for (const Glyph& glyph : read_full_glyphs_text(text)) {
    check_drawn_glyph_rules(glyph);
    // The cast keeps the value, since the reader limits a glyph to 24 columns.
    packed.push_back({glyph.name, static_cast<uint8_t>(glyph.shade.front().size()), pack_glyph(glyph)});
  }
  return packed;
}

}  // namespace font_pack
