// Where each glyph's columns begin in FontData; built at start-up.
#pragma once

#include <stdint.h>

#include "data/font.h"

extern uint16_t GlyphPointerTable[kGlyphCount];

void build_glyph_pointer_table();
