// The intro's 16 colours as 6-bit DAC values: 1-7 the typewriter's shades,
// 9-15 the logo's (shade + 8).
#pragma once

#include <array>
#include <cstdint>

namespace contact_sheet {

struct Rgb {
  uint8_t r, g, b;
};

inline constexpr std::array<Rgb, 16> kDacPalette = {{
    {0, 0, 0},    {12, 32, 11}, {20, 37, 20}, {28, 44, 28}, {36, 51, 36}, {46, 56, 44},
    {52, 59, 52}, {60, 60, 60}, {63, 63, 63}, {12, 12, 40}, {20, 20, 44}, {28, 28, 52},
    {36, 36, 56}, {44, 44, 56}, {52, 52, 60}, {60, 60, 60},
}};

// A 6-bit DAC value widened to 8 bits the way the picture writer does.
constexpr uint8_t widen(uint8_t v) { return static_cast<uint8_t>(v * 4 + v / 16); }

}  // namespace contact_sheet
