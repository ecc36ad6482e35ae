// The 16 colours: 0 background, 1-7 the typewriter's ramp, 8 the sand, 9-15
// the logo's ramp (and sand over text). Red, green, blue as 6-bit DAC
// values: the board's.
#pragma once

#include <stdint.h>

#include "data/board_block.h"

inline constexpr auto& ScreenPalette = Board.screen_palette;
