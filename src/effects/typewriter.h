// The typewriter: writes the page script one glyph column per step into
// planes 0-2.
#pragma once

#include <stdint.h>

struct WriterStateRecord {
  uint8_t cursor_mask;  // the pixel of the next column's top
  uint16_t cursor_offset;
  uint16_t script_position;  // 0: the script has not been started
  uint16_t wait_count;
  uint16_t column_pointer;  // index in FontData of the next column
  uint8_t columns_left;
};

extern WriterStateRecord WriterState;

// One step: a glyph column, the start of a wait, or one unit of a wait.
void writer_step();
// The cursor one pixel to the right, running on into the next row.
void writer_advance();
