// The 16 colours: 0 background, 1-7 the typewriter's greens to light grey,
// 8 white sand, 9-15 the logo's blues (and sand over text). Red, green, blue
// as 6-bit DAC values.
#pragma once

#include <stdint.h>

inline constexpr uint8_t ScreenPalette[16 * 3] = {
    0,  0,  0,   //  0 background
    12, 32, 11,  //  1 typewriter shade 1, darkest green
    20, 37, 20,  //  2
    28, 44, 28,  //  3
    36, 51, 36,  //  4
    46, 56, 44,  //  5
    52, 59, 52,  //  6
    60, 60, 60,  //  7 light grey
    63, 63, 63,  //  8 sand on background: the only full white
    12, 12, 40,  //  9 logo shade 1, darkest blue
    20, 20, 44,  // 10
    28, 28, 52,  // 11
    36, 36, 56,  // 12
    44, 44, 56,  // 13
    52, 52, 60,  // 14
    60, 60, 60,  // 15 light grey, like 7
};
