// fontgen [--fonts DIR] [--full] [--only GLYPHS | --reshade] FONT_TXT
//
// Developer tool: rasterises the DejaVu outlines into the font's fixed glyph
// boxes, shades them and writes the art file. With --only, just the named
// glyphs are made again and every other glyph of the existing file is kept,
// so hand-finished glyphs survive. With --reshade, the shapes of the existing
// file stay as they are (any shade digit marks ink) and only the shading is
// applied again, so shapes can be edited by hand without shading each pixel.
// With --full, the file is the full font's J, K, Z and 7 (full_glyphs.txt).
#include <cstdio>
#include <exception>
#include <string>

#include "data/font.h"
#include "font_text.h"
#include "font_text_writer.h"
#include "glyph_recipes.h"
#include "pack_output.h"

namespace {

std::vector<fontgen::NamedGlyph> kept_glyphs(const std::string& path, bool full) {
  const std::string text = pack::read_file(path);
  std::vector<fontgen::NamedGlyph> glyphs;
  for (const font_pack::Glyph& glyph : full ? font_pack::read_full_glyphs_text(text) : font_pack::read_font_text(text)) {
    glyphs.push_back({glyph.name, glyph.shade});
  }
  return glyphs;
}

fontgen::Shades reshaded(const fontgen::NamedGlyph& glyph, bool full) {
  // The dot glyphs' single pixels have their own fixed shades.
  if (!full && fontgen::recipe_for(glyph.name).source == fontgen::Source::kDot) return glyph.shades;
  fontgen::Mask ink;
  for (const std::vector<uint8_t>& row : glyph.shades) {
    std::vector<bool> inked;
    for (uint8_t shade : row) inked.push_back(shade != 0);
    ink.push_back(inked);
  }
  return fontgen::shade_glyph(ink);
}

int usage(const char* program) {
  std::fprintf(stderr, "usage: %s [--fonts DIR] [--full] [--only GLYPHS | --reshade] FONT_TXT\n",
               program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string font_dir = "/usr/share/fonts/truetype/dejavu";
  std::string only;
  bool reshade = false;
  bool full = false;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--fonts" && i + 1 < argc) {
      font_dir = argv[++i];
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--reshade") {
      reshade = true;
    } else if (arg == "--full") {
      full = true;
    } else if (output.empty() && arg.front() != '-') {
      output = arg;
    } else {
      return usage(argv[0]);
    }
  }
  if (output.empty() || (reshade && !only.empty())) return usage(argv[0]);
  try {
    std::vector<fontgen::NamedGlyph> glyphs;
    if (reshade) {
      glyphs = kept_glyphs(output, full);
      for (fontgen::NamedGlyph& glyph : glyphs) glyph.shades = reshaded(glyph, full);
      pack::write_file_atomically(output, full ? fontgen::full_glyphs_text(glyphs) : fontgen::font_text(glyphs));
      return 0;
    }
    if (!only.empty()) glyphs = kept_glyphs(output, full);
    if (full) {
      for (size_t i = 0; i < font_pack::kFullGlyphNames.size(); ++i) {
        const char name = font_pack::kFullGlyphNames[i];
        if (!only.empty() && only.find(name) == std::string::npos) continue;
        fontgen::Shades shades =
            fontgen::make_glyph(fontgen::full_recipe_for(name), fontgen::full_glyph_width(name), font_dir);
        if (only.empty()) {
          glyphs.push_back({name, shades});
        } else {
          glyphs[i].shades = shades;
        }
      }
      pack::write_file_atomically(output, fontgen::full_glyphs_text(glyphs));
      return 0;
    }
    for (size_t i = 0; i < kGlyphCount; ++i) {
      const char name = font_pack::kGlyphNames[i];
      if (!only.empty() && only.find(name) == std::string::npos) continue;
      fontgen::Shades shades =
          fontgen::make_glyph(fontgen::recipe_for(name), kBuiltinGlyphWidths[i], font_dir);
      if (only.empty()) {
        glyphs.push_back({name, shades});
      } else {
        glyphs[i].shades = shades;
      }
    }
    pack::write_file_atomically(output, fontgen::font_text(glyphs));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fontgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
