// The font as the intro reads it: where each glyph begins, how a column
// byte becomes two pixels, and the dot glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "data/font.h"
#include "effects/column_shades.h"
#include "effects/typewriter.h"
#include "screen/font.h"
#include "screen/row_table.h"
#include "support/intro_run.h"

namespace {

std::function<void()> g_body;
void run_body() { g_body(); }

void run_on(emulated::Machine& machine, std::function<void()> body) {
  g_body = std::move(body);
  testing_support::run_routine(machine, run_body);
  g_body = {};
}

int pixel_value(const emulated::Machine& machine, int x, int y) {
  const int offset = y * 80 + x / 8;
  const int bit = 0x80 >> (x % 8);
  int value = 0;
  for (int plane = 0; plane < 4; ++plane)
    if (machine.vga.planes[plane][offset] & bit) value |= 1 << plane;
  return value;
}

// Draws one column of FontData, starting at byte `column`, with its top
// pixel at (x, y), as the typewriter does inside a glyph.
void draw_font_column(emulated::Machine& machine, uint16_t column, int x, int y) {
  run_on(machine, [column, x, y] {
    build_row_offset_table();
    build_glyph_pointer_table();
    WriterState = {};
    WriterState.cursor_mask = static_cast<uint8_t>(0x80 >> (x % 8));
    WriterState.cursor_offset = static_cast<uint16_t>(RowOffsetTable[y] + x / 8);
    WriterState.script_position = 1;  // started
    WriterState.column_pointer = column;
    WriterState.columns_left = 1;
    writer_step();
  });
}

TEST(GlyphPointerTable, HoldsWhereEachGlyphBegins) {
  auto machine = testing_support::quiet_machine();
  testing_support::run_routine(*machine, build_glyph_pointer_table);
  EXPECT_EQ(GlyphPointerTable['A' - 0x41], 0);
  EXPECT_EQ(GlyphPointerTable['B' - 0x41], 288);   // after A's 24 columns
  EXPECT_EQ(GlyphPointerTable['C' - 0x41], 516);   // and B's 19
  EXPECT_EQ(GlyphPointerTable['S' - 0x41], 4044);  // the logo's first glyph, after 337 columns
  EXPECT_EQ(GlyphPointerTable[0x6B - 0x41], 8640);  // the full stop, after 720 columns
  // The full stop's 7 columns end with the last byte of FontData.
  EXPECT_EQ(GlyphPointerTable[42] + GlyphWidthTable[42] * kColumnBytes, 8724);
  EXPECT_EQ(kFontDataSize, 8724u);
  // The block holds no columns after the built-in font's last.
  EXPECT_TRUE(std::all_of(FontData + kFontDataSize, std::end(FontData), [](uint8_t b) { return b == 0; }));
}

struct ColumnByte {
  uint8_t byte;
  uint8_t upper;
  uint8_t lower;
};

void PrintTo(const ColumnByte& c, std::ostream* out) { *out << "0x" << std::hex << int{c.byte}; }

class ColumnByteDecoding : public ::testing::TestWithParam<ColumnByte> {};

TEST_P(ColumnByteDecoding, GivesTheUpperAndLowerShade) {
  EXPECT_EQ(upper_shade(GetParam().byte), GetParam().upper);
  EXPECT_EQ(lower_shade(GetParam().byte), GetParam().lower);
}

// Drawn over a background of shade 6: a shade of 0 leaves the background.
TEST_P(ColumnByteDecoding, DrawsOnlyTheInkedPixelOfAFontByte) {
  const uint8_t wanted = GetParam().byte;
  const uint8_t* found = std::find(FontData, FontData + kFontDataSize, wanted);
  if (wanted & 0x88) {
    // Bits 7 and 3 are never set in the packed font.
    EXPECT_EQ(found, FontData + kFontDataSize);
    return;
  }
  ASSERT_NE(found, FontData + kFontDataSize) << "the font holds no column byte like this";
  const auto place = static_cast<uint16_t>(found - FontData);
  const auto column = static_cast<uint16_t>(place - place % kColumnBytes);
  const int k = place % kColumnBytes;

  auto machine = testing_support::quiet_machine();
  for (int plane = 1; plane <= 2; ++plane) machine->vga.planes[plane].fill(0xFF);
  draw_font_column(*machine, column, 300, 200);
  const int upper = pixel_value(*machine, 300, 200 + 2 * k);
  const int lower = pixel_value(*machine, 300, 201 + 2 * k);
  EXPECT_EQ(upper, GetParam().upper != 0 ? GetParam().upper : 6);
  EXPECT_EQ(lower, GetParam().lower != 0 ? GetParam().lower : 6);
  // Neighbouring columns keep the background.
  EXPECT_EQ(pixel_value(*machine, 299, 200 + 2 * k), 6);
  EXPECT_EQ(pixel_value(*machine, 301, 201 + 2 * k), 6);
}

INSTANTIATE_TEST_SUITE_P(Font, ColumnByteDecoding,
                         ::testing::Values(ColumnByte{0x70, 7, 0}, ColumnByte{0x07, 0, 7}, ColumnByte{0x35, 3, 5},
                                           ColumnByte{0x00, 0, 0}, ColumnByte{0xF8, 7, 0}));

TEST(DotGlyphs, JIsOnePixelOfShade3InRow12) {
  auto machine = testing_support::quiet_machine();
  testing_support::run_routine(*machine, build_glyph_pointer_table);
  const uint16_t j = GlyphPointerTable['J' - 0x41];
  ASSERT_EQ(GlyphWidthTable['J' - 0x41], 1);
  for (int k = 0; k < kColumnBytes; ++k) EXPECT_EQ(FontData[j + k], k == 6 ? 0x30 : 0x00) << "byte " << k;

  draw_font_column(*machine, j, 77, 40);
  int drawn = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (pixel_value(*machine, x, y) != 0) {
        ++drawn;
        EXPECT_EQ(x, 77);
        EXPECT_EQ(y, 52);
        EXPECT_EQ(pixel_value(*machine, x, y), 3);
      }
  EXPECT_EQ(drawn, 1);
}

}  // namespace
