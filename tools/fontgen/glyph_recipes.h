// How each of the 43 glyphs is made: which outline it starts from, what is
// added to it, and which rows of the box it fills.
#pragma once

#include <string>

#include "fit.h"
#include "shading.h"

namespace fontgen {

enum class Source {
  kOutline,  // a character of a TrueType face
  kSlash,    // a straight stroke corner to corner
  kHyphen,   // the solid 4 x 4 dot at mid-height
  kDot,      // a code without a shape: one pixel
};

enum class Addition {
  kNone,
  kZeroStroke,  // the diagonal through the digit 0's counter
  kQTail,       // a tail kept inside the box, over the O's lower right
};

struct Recipe {
  char name;
  Source source;
  const char* font_file;
  char32_t character;
  int first_row;
  int last_row;
  Addition addition;
  FitOptions fit;
  // Made exactly mirror-symmetric, as the letter's design is.
  bool symmetric;
  // dot glyphs only
  uint8_t dot_shade;

  Recipe from(const char* file) const { return with([&](Recipe& r) { r.font_file = file; }); }
  Recipe as(char32_t c) const { return with([&](Recipe& r) { r.character = c; }); }
  Recipe rows(int first, int last) const {
    return with([&](Recipe& r) { r.first_row = first, r.last_row = last; });
  }
  Recipe plus(Addition a) const { return with([&](Recipe& r) { r.addition = a; }); }
  Recipe stems(double scale) const { return with([&](Recipe& r) { r.fit.stem_scale = scale; }); }
  Recipe even() const { return with([&](Recipe& r) { r.fit.even = true; }); }
  Recipe mirrored() const { return with([&](Recipe& r) { r.symmetric = true; }); }

 private:
  template <typename F>
  Recipe with(F change) const {
    Recipe copy = *this;
    change(copy);
    return copy;
  }
};

const Recipe& recipe_for(char name);

// The full font's J, K, Z and 7: drawn glyphs in the style of the others,
// at widths of their own (the built-in font keeps them as dots).
const Recipe& full_recipe_for(char name);
int full_glyph_width(char name);

// Builds the glyph's 24 rows of shades at the given width.
Shades make_glyph(const Recipe& recipe, int width, const std::string& font_dir);

}  // namespace fontgen
