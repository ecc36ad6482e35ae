// Fitting a high-resolution shape into a glyph's fixed pixel box.
#pragma once

#include <vector>

#include "coverage.h"

namespace fontgen {

// grey[row][column], the part of each box pixel the shape covers.
using GreyBox = std::vector<std::vector<float>>;

struct FitOptions {
  // Width of the upright strokes against an even scale: below 1 slims them.
  double stem_scale = 0.85;
  // Stretch every column alike, for shapes whose strokes are all alike
  // (the slash, the dots of the colon and full stop).
  bool even = false;
};

// Scales the shape to exactly `height` rows and `width` columns. Vertically
// the scale is even; horizontally the columns that cross upright strokes keep
// about the even scale, and the width is made up (or taken away) mostly in the
// columns that only cross horizontal strokes and counters, so strokes keep
// their weight when a glyph is widened or narrowed.
GreyBox fit_to_box(const Coverage& shape, int width, int height, const FitOptions& options);

}  // namespace fontgen
