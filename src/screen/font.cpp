#include "screen/font.h"

#include "pc/program_variable.h"

PROGRAM_VARIABLE uint16_t GlyphPointerTable[kGlyphCount] = {};

void build_glyph_pointer_table() {
  uint16_t place = 0;
  for (uint8_t i = 0; i < kGlyphCount; ++i) {
    GlyphPointerTable[i] = place;
    place = static_cast<uint16_t>(place + GlyphWidthTable[i] * kColumnBytes);
  }
}
