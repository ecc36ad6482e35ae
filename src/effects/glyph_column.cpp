#include "data/font.h"
#include "effects/column_shades.h"
#include "effects/typewriter.h"
#include "pc/cpu.h"
#include "pc/memory.h"
#include "screen/screen_geometry.h"
#include "screen/vga_write_path.h"

namespace {

// Write mode 2 and the one-pixel Bit Mask are set: the read loads the
// latches, so the byte's other pixels and plane 3 keep what they had.
uint16_t draw_text_pixel(uint16_t offset, uint8_t shade) {
  if (shade != 0) {
    pc::video_read(offset);
    pc::video_write(offset, shade);
  }
  return static_cast<uint16_t>(offset + kBytesPerRow);
}

}  // namespace

void draw_glyph_column() {
  --WriterState.columns_left;
  pc::interrupts_off();
  set_write_mode(2);
  set_bit_mask(WriterState.cursor_mask);
  pc::interrupts_on();
  uint16_t offset = WriterState.cursor_offset;
  for (uint8_t k = 0; k < kColumnBytes; ++k) {
    const uint8_t byte = FontData[WriterState.column_pointer + k];
    offset = draw_text_pixel(offset, upper_shade(byte));
    offset = draw_text_pixel(offset, lower_shade(byte));
  }
  WriterState.column_pointer = static_cast<uint16_t>(WriterState.column_pointer + kColumnBytes);
  writer_advance();
}
