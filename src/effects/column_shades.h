// A glyph column byte holds two pixels, one above the other: the upper
// pixel's shade in bits 6-4, the lower one's in bits 2-0. Bits 7 and 3 are
// not part of either shade.
#pragma once

#include <stdint.h>

constexpr uint8_t upper_shade(uint8_t column_byte) { return static_cast<uint8_t>(column_byte >> 4 & 7); }
constexpr uint8_t lower_shade(uint8_t column_byte) { return static_cast<uint8_t>(column_byte & 7); }
