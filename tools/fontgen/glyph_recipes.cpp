/*
 * Holds the table of recipes and turns a recipe into shaded box rows. make_glyph gets a
 * high-resolution shape from a font outline or a drawn polygon, fits it to the box, thresholds it
 * to ink, rounds its corners and shades it; dots and the hyphen skip that path and are set
 * directly on the box grid. Callers look a recipe up by name and pass the width separately,
 * because a recipe holds none.
 */
#include "glyph_recipes.h"

#include <stdexcept>

#include "outline_font.h"

namespace fontgen {
namespace {

constexpr const char* kSans = "DejaVuSans-Bold.ttf";
constexpr const char* kMono = "DejaVuSansMono-Bold.ttf";
constexpr const char* kCondensed = "DejaVuSansCondensed-Bold.ttf";

// Starting point for a letter: its own character from the bold sans face, in rows 1 to 22 so that
// rows 0 and 23 stay empty. The chained calls in the table each return a changed copy.
Recipe outline(char name) {
  return {name, Source::kOutline, kSans, static_cast<char32_t>(name), 1, 22, Addition::kNone,
          FitOptions{}, false, 0};
}

// The font file may be null here, as make_glyph reads it only for outline sources.
Recipe shape(char name, Source source, int first_row, int last_row) {
  return {name, source, nullptr, 0, first_row, last_row, Addition::kNone, FitOptions{}, false, 0};
}

Recipe dot(char name, int row, uint8_t shade) {
  Recipe recipe = shape(name, Source::kDot, row, row);
  recipe.dot_shade = shade;
  return recipe;
}

const Recipe kRecipes[] = {
    outline('A').mirrored(),
    outline('B'),
    outline('C'),
    outline('D'),
    outline('E'),
    outline('F'),
    outline('G'),
    outline('H').mirrored(),
    outline('I').from(kMono).stems(1.1).mirrored(),  // with bars: a slab would fill its width
    dot('J', 12, 3),
    dot('K', 12, 3),
    outline('L'),
    outline('M').mirrored(),
    outline('N'),
    outline('O').mirrored(),
    outline('P'),
    outline('Q').as(U'O').plus(Addition::kQTail),  // tail kept inside the box
    outline('R'),
    outline('S'),
    outline('T').stems(0.9).mirrored(),
    outline('U').mirrored(),
    outline('V').mirrored(),
    outline('W').from(kCondensed).mirrored(),
    outline('X').mirrored(),
    outline('Y').mirrored(),
    dot('Z', 12, 4),
    outline('0').plus(Addition::kZeroStroke),
    outline('1').rows(2, 22),
    outline('2').rows(2, 22),
    outline('3'),
    outline('4'),
    outline('5'),
    outline('6'),
    dot('7', 13, 3),
    outline('8').mirrored(),
    outline('9'),
    outline('!').mirrored(),
    shape('/', Source::kSlash, 1, 22).even(),
    shape('-', Source::kHyphen, 10, 13),
    outline('('),
    outline(')'),
    outline(':').rows(6, 20).even().mirrored(),
    outline('.').rows(17, 22).even().mirrored(),
};

// Widths next to their neighbours': J narrow like the I's bars, K and Z as
// wide as X and E, the 7 as the other digits.
struct FullGlyph {
  Recipe recipe;
  int width;
};
const FullGlyph kFullGlyphs[] = {
    {outline('J'), 16},
    {outline('K'), 23},
    {outline('Z'), 21},
    {outline('7'), 17},
};

// Cap height of about 12 source pixels per box row.
constexpr unsigned kPixelsPerEm = 384;

// The stroke is clipped to the filled outline before it is united with the shape; otherwise its
// ends could stick out past the digit's outer edge. At 22 box rows its thickness of 0.12 h is
// about 2.6 rows.
void add_zero_stroke(Coverage& shape) {
  const double w = shape.width(), h = shape.height();
  Coverage stroke(shape.width(), shape.height());
  stroke.fill_polygon(stroke_corners({0.80 * w, 0.12 * h}, {0.20 * w, 0.88 * h}, 0.12 * h));
  stroke.intersect(shape.filled_outline());
  shape.unite(stroke);
}

// The end point lies beyond the image on purpose: fill_polygon clips there, so the tail runs to
// the edge while the image keeps the O's size and the fit is unchanged.
void add_q_tail(Coverage& shape) {
  const double w = shape.width(), h = shape.height();
  Coverage tail(shape.width(), shape.height());
  tail.fill_polygon(stroke_corners({0.62 * w, 0.66 * h}, {1.10 * w, 1.12 * h}, 0.17 * h));
  shape.unite(tail);
}

// A parallelogram from bottom left to top right, y growing downwards. Its image has the box's own
// proportions, so an even fit reduces it by 16 both ways.
Coverage slash_shape(int width, int height) {
  // Drawn at 16 source pixels per box pixel; the stroke is 6 box columns wide
  // along each row, about 5 across.
  constexpr int kScale = 16;
  const double w = width * kScale, h = height * kScale, t = 6.0 * kScale;
  Coverage shape(width * kScale, height * kScale);
  shape.fill_polygon({{0, h}, {t, h}, {w, 0}, {w - t, 0}});
  return shape;
}

// Averages each pixel with its mirror image; an odd width leaves the middle column alone. Done on
// grey values, so both sides pass the threshold together: 0.3 and 0.8 both become 0.55 and turn to
// ink.
void make_symmetric(GreyBox& grey) {
  for (std::vector<float>& row : grey) {
    for (size_t c = 0, m = row.size() - 1; c < m; ++c, --m) {
      row[c] = row[m] = (row[c] + row[m]) / 2;
    }
  }
}

// Places the grey rows from first_row down in a full 24-row mask, so first_row plus the number of
// grey rows must not exceed 24. Exactly half coverage is not ink.
Mask threshold(const GreyBox& grey, int first_row, int width) {
  Mask ink(kGlyphBoxRows, std::vector<bool>(static_cast<size_t>(width), false));
  for (size_t c = 0; c < static_cast<size_t>(width); ++c) {
    size_t darkest = 0;
    bool any = false;
    for (size_t r = 0; r < grey.size(); ++r) {
      const bool inked = grey[r][c] > 0.5f;
      ink[r + static_cast<size_t>(first_row)][c] = inked;
      any = any || inked;
      // Strictly greater, so the topmost of equal rows wins, and a blank column gets its pixel in
      // first_row.
      if (grey[r][c] > grey[darkest][c]) darkest = r;
    }
    // Every column carries ink, so the glyph's width is the width of its ink.
    if (!any) ink[darkest + static_cast<size_t>(first_row)][c] = true;
  }
  return ink;
}

}  // namespace

const Recipe& recipe_for(char name) {
  for (const Recipe& recipe : kRecipes) {
    if (recipe.name == name) return recipe;
  }
  throw std::runtime_error(std::string("no recipe for glyph ") + name);
}

const Recipe& full_recipe_for(char name) {
  for (const FullGlyph& glyph : kFullGlyphs) {
    if (glyph.recipe.name == name) return glyph.recipe;
  }
  throw std::runtime_error(std::string("no full-font recipe for glyph ") + name);
}

int full_glyph_width(char name) {
  for (const FullGlyph& glyph : kFullGlyphs) {
    if (glyph.recipe.name == name) return glyph.width;
  }
  throw std::runtime_error(std::string("no full-font recipe for glyph ") + name);
}

Shades make_glyph(const Recipe& recipe, int width, const std::string& font_dir) {
  const size_t columns = static_cast<size_t>(width);
  if (recipe.source == Source::kDot) {
    Shades shades(kGlyphBoxRows, std::vector<uint8_t>(columns, 0));
    // The single pixel sits in the first column and keeps the recipe's shade, bypassing
    // shade_glyph.
    shades[static_cast<size_t>(recipe.first_row)][0] = recipe.dot_shade;
    return shades;
  }
  if (recipe.source == Source::kHyphen) {
    Mask ink(kGlyphBoxRows, std::vector<bool>(columns, false));
    for (int r = recipe.first_row; r <= recipe.last_row; ++r) {
      ink[static_cast<size_t>(r)].assign(columns, true);
    }
    return shade_glyph(ink);
  }
  const int height = recipe.last_row - recipe.first_row + 1;
  Coverage shape;
  if (recipe.source == Source::kSlash) {
    shape = slash_shape(width, height);
  } else {
    const OutlineFont font(font_dir + "/" + recipe.font_file);
    shape = font.render(recipe.character, kPixelsPerEm);
    if (recipe.addition == Addition::kZeroStroke) add_zero_stroke(shape);
    if (recipe.addition == Addition::kQTail) add_q_tail(shape);
  }
  // The order matters from here: additions are already part of the shape, symmetry needs grey
  // values, and shading comes last because its rims follow the edges of the rounded mask.
  GreyBox grey = fit_to_box(shape, width, height, recipe.fit);
  if (recipe.symmetric) make_symmetric(grey);
  Mask ink = threshold(grey, recipe.first_row, width);
  round_corners(ink);
  return shade_glyph(ink);
}

}  // namespace fontgen
