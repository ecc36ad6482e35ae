// Writing glyphs in the art format that the font packer reads.
#pragma once

#include <string>
#include <vector>

#include "shading.h"

namespace fontgen {

struct NamedGlyph {
  char name;
  Shades shades;
};

std::string font_text(const std::vector<NamedGlyph>& glyphs);

// The full font's J, K, Z and 7 in the same format.
std::string full_glyphs_text(const std::vector<NamedGlyph>& glyphs);

}  // namespace fontgen
