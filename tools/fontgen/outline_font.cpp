/*
 * Wraps a FreeType library and face, opened in the constructor and released in the destructor, and
 * copies a rendered glyph bitmap into a Coverage cropped to its ink.
 */
#include "outline_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace fontgen {

struct OutlineFont::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

OutlineFont::OutlineFont(const std::string& path) : handles_(new Handles) {
  if (FT_Init_FreeType(&handles_->library) != 0) {
    delete handles_;
    throw std::runtime_error("cannot start FreeType");
  }
  if (FT_New_Face(handles_->library, path.c_str(), 0, &handles_->face) != 0) {
    // The destructor does not run when a constructor throws, so what was opened so far is released
    // by hand.
    FT_Done_FreeType(handles_->library);
    delete handles_;
    throw std::runtime_error("cannot open font " + path);
  }
}

OutlineFont::~OutlineFont() {
  FT_Done_Face(handles_->face);
  FT_Done_FreeType(handles_->library);
  delete handles_;
}

Coverage OutlineFont::render(char32_t character, unsigned pixels_per_em) const {
  FT_Face face = handles_->face;
  FT_Set_Pixel_Sizes(face, 0, pixels_per_em);
  const FT_UInt glyph_index = FT_Get_Char_Index(face, character);
  // FreeType returns index 0 for a character the face lacks; loading it would draw the placeholder
  // glyph instead.
  if (glyph_index == 0 ||
      FT_Load_Glyph(face, glyph_index, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) {
    throw std::runtime_error("font has no glyph for U+" + std::to_string(character));
  }
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  Coverage image(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
  for (int y = 0; y < image.height(); ++y) {
    // Rows are pitch bytes apart, which can be more than the width because of padding.
    const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
    for (int x = 0; x < image.width(); ++x) image.set(x, y, row[x] / 255.0f);
  }
  return image.cropped_to_ink();
}

}  // namespace fontgen
