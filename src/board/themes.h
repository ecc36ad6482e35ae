// The palettes a board can name. Each keeps the colours' roles: 0 the
// background, 1-7 the typewriter's ramp from dark to light, 8 the sand (the
// brightest), 9-15 the logo's ramp, 15 equal to 7 (sand over the lightest
// text looks like the logo's lightest shade).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace board {

struct Theme {
  const char* name;
  const char* description;
  std::array<uint8_t, 48> rgb;  // 16 colours, red green blue, 0 to 63
};

// harbour, the built-in colours, first.
const std::array<Theme, 4>& themes();

const Theme* find_theme(std::string_view name);

// "harbour, amber, ice or neon".
std::string_view theme_names();

}  // namespace board
