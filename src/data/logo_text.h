// The word the logo spells, in the font's character codes, ended by the
// first byte below 0x41: the board's.
#pragma once

#include <stdint.h>

#include "data/board_block.h"

inline constexpr auto& LogoText = Board.logo_text;
