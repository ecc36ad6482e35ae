// The polished-metal shading: light along the top, a bright band just above
// the middle, a sharp drop into the dark lower half, lighter again at the
// bottom edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fontgen {

constexpr size_t kGlyphBoxRows = 24;

// ink[row][column] for the 24 rows of a glyph box.
using Mask = std::vector<std::vector<bool>>;
using Shades = std::vector<std::vector<uint8_t>>;

// Cuts the outer corner pixel of every square corner of a solid stroke, so
// the heavy shapes read as rounded. Never empties a column.
void round_corners(Mask& ink);

// The shade a pixel of the given box row takes.
uint8_t row_shade(int row);

Shades shade_glyph(const Mask& ink);

}  // namespace fontgen
