// The word the logo spells, in the font's character codes, ended by the
// first byte below 0x41.
#pragma once

#include <stdint.h>

inline constexpr uint8_t LogoText[] = {'S', 'T', 'O', 'R', 'M', 'H', 'A', 'R', 'B', 'O', 'U', 'R', 0x00};
