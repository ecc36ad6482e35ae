// A pixel as every drawing routine addresses it: a byte offset and a one-bit
// mask, the same in each video plane and in the collision map. The steps
// keep no bounds: the screen is one run of pixels, row after row.
#pragma once

#include <stdint.h>

struct PixelCursor {
  uint16_t offset;
  uint8_t mask;
};

inline void step_right(PixelCursor& cursor) {
  cursor.mask = static_cast<uint8_t>(cursor.mask >> 1 | cursor.mask << 7);
  if (cursor.mask == 0x80) ++cursor.offset;
}

inline void step_left(PixelCursor& cursor) {
  cursor.mask = static_cast<uint8_t>(cursor.mask << 1 | cursor.mask >> 7);
  if (cursor.mask == 0x01) --cursor.offset;
}

// Only the sign of the direction counts.
inline void step_horizontal(PixelCursor& cursor, int8_t direction) {
  if (direction < 0)
    step_left(cursor);
  else if (direction > 0)
    step_right(cursor);
}
