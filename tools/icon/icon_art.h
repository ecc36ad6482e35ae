// The icon's picture: the logo's first letter as the intro draws its logo
// (the glyph at twice its size in the logo's blues, corners rounded) on the
// intro's black, in a square tile with cut corners.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace icon {

// One pixel: a palette colour, or nothing (outside the tile).
inline constexpr int kClear = -1;

struct Art {
  int size = 0;
  std::vector<int> pixels;  // size * size, row by row: 0-15 or kClear
  int at(int x, int y) const { return pixels[static_cast<size_t>(y) * size + x]; }
};

// The icon at `size` pixels square (16, 32, 48, 64, 128, 256). From 48 up the
// letter is the logo's 2x glyph, enlarged by whole factors; at 32 it is the
// glyph at its own size; at 16, where no glyph fits, the 32-pixel art's
// colours are averaged in 2 x 2 blocks (see `average_down`).
Art draw_icon(int size);

struct Rgba {
  uint8_t r, g, b, a;
};

// The intro's 16 colours as the VGA DAC widens them (v * 4 + v / 16).
std::array<Rgba, 16> palette();

// The 32-pixel art halved, each pixel the mean of a 2 x 2 block (clear
// pixels count as transparent black).
std::vector<Rgba> average_down(const Art& art);

}  // namespace icon
