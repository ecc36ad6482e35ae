// Writing the icon's art as PNG (RGBA) and as SVG (one rectangle for each
// run of a colour in a row, so the vector is exactly the pixels).
#pragma once

#include <string>
#include <vector>

#include "icon_art.h"

namespace icon {

// Throw std::runtime_error when the file cannot be written.
void write_png(const std::vector<Rgba>& pixels, int size, const std::string& path);
void write_svg(const Art& art, const std::string& path);

// The art's pixels in colour, clear ones transparent.
std::vector<Rgba> colour(const Art& art);

}  // namespace icon
