/*
 * Draws the icon as palette indices and halves it to RGBA for the smallest size. draw_icon renders
 * the letter on its own canvas, then walks the square, leaving pixels outside the tile clear and
 * sampling the enlarged letter inside it. average_down takes such an image and looks its colours
 * up through palette.
 */
#include "icon_art.h"

#include <algorithm>

#include "canvas.h"
#include "data/font.h"
#include "data/logo_text.h"
#include "data/screen_palette.h"
#include "glyph_drawing.h"

namespace icon {

namespace {

constexpr uint8_t kBlack = 0;

// The tile: the whole square but for a corner cut in steps, `cut` pixels
// along each edge, like a pixel-drawn rounded square.
bool in_tile(int x, int y, int size, int cut) {
  // Distance into the corner zone, 1 to cut, or 0 between the zones. With size 32 and cut 4, (1,
  // 1) gives 9 + 9 > 16 and is cut, while (2, 1) gives 4 + 9 and stays.
  const int dx = x < cut ? cut - x : (x >= size - cut ? x - (size - cut - 1) : 0);
  const int dy = y < cut ? cut - y : (y >= size - cut ? y - (size - cut - 1) : 0);
  return dx * dx + dy * dy <= cut * cut;
}

// The letter on a canvas of its own: `scale` 2 is the logo's way.
contact_sheet::Canvas letter(int scale) {
  const int index = contact_sheet::glyph_index(static_cast<char>(LogoText[0]));
  contact_sheet::Canvas canvas(GlyphWidthTable[index] * scale, kGlyphRows * scale);
  contact_sheet::draw_glyph(canvas, 0, 0, index, scale, 8);
  if (scale == 2) contact_sheet::round_logo_corners(canvas, 0, 0, canvas.width(), canvas.height());
  return canvas;
}

}  // namespace

std::array<Rgba, 16> palette() {
  std::array<Rgba, 16> colours{};
  for (size_t i = 0; i < 16; ++i) {
    // Spreads the DAC's 0 to 63 over the full byte: 63 becomes 252 + 3 = 255.
    auto widen = [](uint8_t v) { return static_cast<uint8_t>(v * 4 + v / 16); };
    colours[i] = {widen(ScreenPalette[3 * i]), widen(ScreenPalette[3 * i + 1]), widen(ScreenPalette[3 * i + 2]), 255};
  }
  return colours;
}

Art draw_icon(int size) {
  const int glyph_scale = size >= 48 ? 2 : 1;
  const contact_sheet::Canvas glyph = letter(glyph_scale);
  // Rows 0 and 23 of a glyph hold no ink: the letter's box without them.
  const int top = glyph_scale, height = glyph.height() - 2 * glyph_scale;
  // At 48 the division gives 42 / 44 = 0, so the minimum of 1 also prevents a division by zero
  // below. At 256 it is 224 / 44 = 5.
  const int zoom = size >= 48 ? std::max(1, (size * 7 / 8) / height) : 1;
  const int left = (size - glyph.width() * zoom) / 2, upper = (size - height * zoom) / 2;
  Art art{size, std::vector<int>(static_cast<size_t>(size) * size, kClear)};
  const int cut = std::max(2, size / 8);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      if (!in_tile(x, y, size, cut)) continue;
      const int gx = (x - left) / zoom, gy = (y - upper) / zoom + top;
      // The tests on x and y are needed because division truncates towards zero: a pixel just left
      // of or above the letter would otherwise map to its first column or row.
      const bool on_glyph = x >= left && y >= upper && gx < glyph.width() && gy < top + height;
      art.pixels[static_cast<size_t>(y) * size + x] = on_glyph ? glyph.at(gx, gy) : kBlack;
    }
  return art;
}

std::vector<Rgba> average_down(const Art& art) {
  const auto colours = palette();
  const int half = art.size / 2;
  std::vector<Rgba> out(static_cast<size_t>(half) * half);
  for (int y = 0; y < half; ++y)
    for (int x = 0; x < half; ++x) {
      int sum[4] = {};
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
          const int colour = art.at(2 * x + i, 2 * y + j);
          // Must come before the lookup, as kClear is -1 and no valid index.
          if (colour == kClear) continue;
          const Rgba& c = colours[static_cast<size_t>(colour)];
          // Premultiplied, so a half-clear block keeps its colour.
          sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += 255;
        }
      Rgba& pixel = out[static_cast<size_t>(y) * half + x];
      pixel.a = static_cast<uint8_t>((sum[3] + 2) / 4);
      if (sum[3] == 0) continue;
      // Colour is averaged over the opaque pixels only, alpha over all four: with two opaque
      // pixels, alpha is 512 / 4 = 128 and the sums are divided by 2.
      const int count = sum[3] / 255;
      pixel.r = static_cast<uint8_t>((sum[0] + count / 2) / count);
      pixel.g = static_cast<uint8_t>((sum[1] + count / 2) / count);
      pixel.b = static_cast<uint8_t>((sum[2] + count / 2) / count);
    }
  return out;
}

}  // namespace icon
