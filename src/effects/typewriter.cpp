#include "effects/typewriter.h"

#include "data/font.h"
#include "data/page_script.h"
#include "effects/column_shades.h"
#include "pc/cpu.h"
#include "pc/memory.h"
#include "pc/program_variable.h"
#include "screen/font.h"
#include "screen/pixel_cursor.h"
#include "screen/row_table.h"
#include "screen/screen_geometry.h"
#include "screen/vga_write_path.h"

PROGRAM_VARIABLE WriterStateRecord WriterState = {};

namespace {

constexpr uint16_t kLoopMarker = 0xFFFF;
constexpr uint16_t kClearMarker = 0xFFFE;
constexpr uint8_t kEndOfText = 0x00;
constexpr uint8_t kSpace = 0x20;
constexpr uint16_t kStepsPerWaitUnit = 60;
constexpr uint8_t kSpaceColumns = 15;
constexpr uint8_t kGapColumns = 2;
// Rows 160-349 in planes 0-2: the pages.
constexpr uint16_t kTextBandOffset = 12800;
constexpr uint16_t kTextBandWords = 7600;

uint16_t script_word(uint16_t place) {
  return static_cast<uint16_t>(PageScript[place] | PageScript[place + 1] << 8);
}

// Write mode 2 and the one-pixel Bit Mask are set: the read loads the
// latches, so the byte's other pixels and plane 3 keep what they had.
uint16_t draw_text_pixel(uint16_t offset, uint8_t shade) {
  if (shade != 0) {
    pc::video_read(offset);
    pc::video_write(offset, shade);
  }
  return static_cast<uint16_t>(offset + kBytesPerRow);
}

// The next column of the current glyph at the cursor, then the cursor on.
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

void advance(uint8_t columns) {
  for (uint8_t i = 0; i < columns; ++i) writer_advance();
}

// Planes 0-2 only (Map Mask and write mode 0 are set), so the sand stays.
void clear_text_band() {
  set_bit_mask(0xFF);
  for (uint16_t i = 0; i < kTextBandWords; ++i) pc::video_write_word(static_cast<uint16_t>(kTextBandOffset + 2 * i), 0);
}

// Reads items from `place` up to the next position record, which moves the
// cursor; returns the place of that record's first text byte.
uint16_t read_item(uint16_t place) {
  for (;;) {
    const uint16_t word = script_word(place);
    if (word == kLoopMarker) {
      place = PageScriptLoopPoint;
    } else if (word == kClearMarker) {
      clear_text_band();
      place = static_cast<uint16_t>(place + 2);
    } else {
      const uint16_t y = script_word(static_cast<uint16_t>(place + 2));
      WriterState.cursor_mask = static_cast<uint8_t>(0x80 >> (word & 7));
      WriterState.cursor_offset = static_cast<uint16_t>(RowOffsetTable[y] + word / 8);
      return static_cast<uint16_t>(place + 4);
    }
  }
}

// Reads text bytes from `place` until the step ends, with the start of a
// wait or with the first column of a glyph.
void read_text(uint16_t place) {
  for (;;) {
    const uint8_t byte = PageScript[place];
    place = static_cast<uint16_t>(place + 1);
    WriterState.script_position = place;
    if (byte == kEndOfText) {
      place = read_item(place);
    } else if (byte < kSpace) {
      WriterState.wait_count = static_cast<uint16_t>(byte * kStepsPerWaitUnit);
      return;
    } else if (byte == kSpace) {
      advance(kSpaceColumns);
    } else {
      const uint8_t glyph = static_cast<uint8_t>(byte - kFirstCharacterCode);
      WriterState.columns_left = GlyphWidthTable[glyph];
      WriterState.column_pointer = GlyphPointerTable[glyph];
      draw_glyph_column();
      return;
    }
  }
}

}  // namespace

void writer_step() {
  if (WriterState.wait_count != 0) {
    --WriterState.wait_count;
    return;
  }
  set_map_mask(kTextPlanes);
  set_write_mode(0);
  if (WriterState.script_position == 0) {
    read_text(read_item(0));
  } else if (WriterState.columns_left != 0) {
    draw_glyph_column();
  } else {
    // After a glyph's last column or after a wait.
    advance(kGapColumns);
    read_text(WriterState.script_position);
  }
}

void writer_advance() {
  PixelCursor cursor{WriterState.cursor_offset, WriterState.cursor_mask};
  step_right(cursor);
  WriterState.cursor_offset = cursor.offset;
  WriterState.cursor_mask = cursor.mask;
}
