// The intro's 16 colours as 6-bit DAC values (data/screen_palette.h, the
// built-in board's): 1-7 the typewriter's shades, 9-15 the logo's (shade + 8).
#pragma once

#include <array>
#include <cstdint>

#include "data/screen_palette.h"

namespace contact_sheet {

struct Rgb {
  uint8_t r, g, b;
};

inline const std::array<Rgb, 16> kDacPalette = [] {
  std::array<Rgb, 16> colours{};
  for (size_t i = 0; i < colours.size(); ++i)
    colours[i] = {ScreenPalette[3 * i], ScreenPalette[3 * i + 1], ScreenPalette[3 * i + 2]};
  return colours;
}();

// A 6-bit DAC value widened to 8 bits the way the picture writer does.
constexpr uint8_t widen(uint8_t v) { return static_cast<uint8_t>(v * 4 + v / 16); }

}  // namespace contact_sheet
