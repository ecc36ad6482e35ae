// A 4-bit indexed PNG, as libpng writes one with its defaults: the image
// data deflated at zlib's default level, in IDAT chunks of 8 KB, every row
// unfiltered. The one PNG writer of the program and of the web page.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace formats {

// `pixels`: one value (0-15) a pixel, rows top to bottom; `palette`: the
// colour of each value. Empty if the encoder failed.
std::vector<uint8_t> indexed_png(std::span<const uint8_t> pixels, uint32_t width, uint32_t height,
                                 std::span<const std::array<uint8_t, 3>, 16> palette);

}  // namespace formats
