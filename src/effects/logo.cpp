#include "effects/logo.h"

#include "data/font.h"
#include "data/logo_text.h"
#include "effects/column_shades.h"
#include "pc/memory.h"
#include "screen/collision_map.h"
#include "screen/font.h"
#include "screen/pixel_cursor.h"
#include "screen/screen_geometry.h"
#include "screen/vga_write_path.h"

namespace {

constexpr uint16_t kLogoTopRow = 400;
constexpr uint16_t kLogoLeftX = 56;
constexpr uint16_t kLogoBlockRows = 24;  // block tops on rows 400, 402, ... 446
constexpr uint16_t kLogoPixelPairs = (kScreenWidth - kLogoLeftX) / 2;  // up to x = 639
constexpr uint8_t kLogoColour = 8;  // shade s shows as colour s + 8

// The board's logo text ends by x = 639: every board is checked for it
// when it is read.

// Two rows of the current glyph column take the colour, on the screen and
// in the collision map. Write mode 2 and the column's Bit Mask are set.
void draw_block_half(uint16_t offset, uint8_t mask, uint8_t colour) {
  for (uint8_t row = 0; row < 2; ++row) {
    pc::video_read(offset);  // loads the latches: the byte's other pixels stay
    pc::video_write(offset, colour);
    map_set(offset, mask);
    offset = static_cast<uint16_t>(offset + kBytesPerRow);
  }
}

void draw_logo_column(uint16_t offset, uint8_t mask, uint16_t column) {
  set_bit_mask(mask);
  for (uint8_t k = 0; k < kColumnBytes; ++k) {
    const uint8_t byte = FontData[column + k];
    const uint8_t upper = upper_shade(byte);
    const uint8_t lower = lower_shade(byte);
    if (upper != 0) draw_block_half(offset, mask, static_cast<uint8_t>(upper | kLogoColour));
    offset = static_cast<uint16_t>(offset + 2 * kBytesPerRow);
    if (lower != 0) draw_block_half(offset, mask, static_cast<uint8_t>(lower | kLogoColour));
    offset = static_cast<uint16_t>(offset + 2 * kBytesPerRow);
  }
}

bool pixel_free(PixelCursor pixel) { return !map_taken(pixel.offset, pixel.mask); }

bool above_free(PixelCursor pixel) {
  return !map_taken(static_cast<uint16_t>(pixel.offset - kBytesPerRow), pixel.mask);
}

// Colour 0 in all four planes (write mode 0, Map Mask 0x0F), and free.
void clear_logo_pixel(PixelCursor pixel) {
  map_clear(pixel.offset, pixel.mask);
  set_bit_mask(pixel.mask);
  const uint8_t byte = pc::video_read(pixel.offset);
  pc::video_write(pixel.offset, static_cast<uint8_t>(byte & ~pixel.mask));
}

}  // namespace

void draw_logo() {
  set_map_mask(kAllPlanes);
  set_write_mode(2);
  uint16_t offset = kLogoTopRow * kBytesPerRow + kLogoLeftX / 8;
  uint8_t mask = 0xC0;
  for (const uint8_t* code = LogoText; *code >= kFirstCharacterCode; ++code) {
    const uint8_t glyph = static_cast<uint8_t>(*code - kFirstCharacterCode);
    uint16_t column = GlyphPointerTable[glyph];
    for (uint8_t i = 0; i < GlyphWidthTable[glyph]; ++i) {
      draw_logo_column(offset, mask, column);
      column = static_cast<uint16_t>(column + kColumnBytes);
      mask = static_cast<uint8_t>(mask >> 2);
      if (mask == 0) {
        mask = 0xC0;
        ++offset;
      }
    }
  }
}

// Cuts the upper outer corners of the logo's shapes by one pixel. Only the
// top rows of the blocks are visited, and no test reads a pixel cleared
// before it, so the order of the visits does not matter.
void round_logo_corners() {
  set_write_mode(0);
  for (uint16_t block = 0; block < kLogoBlockRows; ++block) {
    const uint16_t row = static_cast<uint16_t>(kLogoTopRow + 2 * block);
    PixelCursor pixel{static_cast<uint16_t>(row * kBytesPerRow + kLogoLeftX / 8),
                      static_cast<uint8_t>(0x80 >> kLogoLeftX % 8)};
    for (uint16_t pair = 0; pair < kLogoPixelPairs; ++pair) {
      PixelCursor left = pixel;
      step_left(left);
      if (!pixel_free(pixel) && above_free(pixel) && pixel_free(left)) clear_logo_pixel(pixel);
      step_right(pixel);
      PixelCursor right = pixel;
      step_right(right);
      if (!pixel_free(pixel) && above_free(pixel) && pixel_free(right)) clear_logo_pixel(pixel);
      step_right(pixel);
    }
  }
}
