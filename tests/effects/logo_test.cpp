// The logo: STORMHARBOUR at double size from x = 56 on rows 400-447, in all
// four planes and the collision map, then its upper outer corners cut.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/font.h"
#include "data/logo_text.h"
#include "effects/logo.h"
#include "screen/font.h"
#include "support/intro_run.h"

namespace {

int offset_of(int x, int y) { return y * 80 + x / 8; }
int bit_of(int x) { return 0x80 >> (x % 8); }

int pixel_value(const emulated::Machine& machine, int x, int y) {
  int value = 0;
  for (int plane = 0; plane < 4; ++plane)
    if (machine.vga.planes[plane][offset_of(x, y)] & bit_of(x)) value |= 1 << plane;
  return value;
}

bool taken(const emulated::Machine& machine, int x, int y) {
  return machine.work[offset_of(x, y)] & bit_of(x);
}

void set_pixel(emulated::Machine& machine, int x, int y, int colour, bool in_map) {
  for (int plane = 0; plane < 4; ++plane) {
    auto& byte = machine.vga.planes[plane][offset_of(x, y)];
    byte = static_cast<uint8_t>((colour >> plane & 1) ? byte | bit_of(x) : byte & ~bit_of(x));
  }
  if (in_map) machine.work[offset_of(x, y)] |= static_cast<uint8_t>(bit_of(x));
}

// The shade of glyph row `row` in the font column that begins at `column`.
int font_shade(int column, int row) {
  const uint8_t byte = FontData[column + row / 2];
  return row % 2 == 0 ? byte >> 4 & 7 : byte & 7;
}

// S, the first letter, begins after the 337 columns of A to R.
constexpr int kFirstColumnOfS = 4044;
// The word's glyphs have 261 columns: the logo covers x = 56 to 577.
constexpr int kLogoRightEdge = 577;

void draw_logo_alone() {
  build_glyph_pointer_table();
  draw_logo();
}

void draw_rounded_logo() {
  build_glyph_pointer_table();
  draw_logo();
  round_logo_corners();
}

TEST(DrawLogo, TheFirstGlyphColumnsTakeTwoPixelColumnsEachFromX56) {
  auto machine = testing_support::quiet_machine();
  testing_support::run_routine(*machine, draw_logo_alone);
  struct Column {
    int index;
    int byte_in_row;
    uint8_t mask;
  };
  // x = 56, 58, 60, 62 share byte 7 of the row; the fifth column, at x = 64,
  // starts byte 8.
  const Column columns[] = {{0, 7, 0xC0}, {1, 7, 0x30}, {2, 7, 0x0C}, {3, 7, 0x03}, {4, 8, 0xC0}};
  for (const Column& c : columns) {
    for (int row = 0; row < 24; ++row) {
      const int shade = font_shade(kFirstColumnOfS + 12 * c.index, row);
      const int colour = shade == 0 ? 0 : shade + 8;
      for (int y = 400 + 2 * row; y < 402 + 2 * row; ++y) {
        const int offset = y * 80 + c.byte_in_row;
        for (int plane = 0; plane < 4; ++plane)
          EXPECT_EQ(machine->vga.planes[plane][offset] & c.mask, (colour >> plane & 1) ? c.mask : 0)
              << "column " << c.index << ", row " << y << ", plane " << plane;
        EXPECT_EQ(machine->work[offset] & c.mask, shade == 0 ? 0 : c.mask) << "column " << c.index << ", row " << y;
      }
    }
  }
}

// Every glyph pixel of the word against the picture drawn over `background`
// (a colour in every pixel of the band) and a map pattern `map_pattern` in
// every byte of the band's map rows.
void expect_word_drawn(const emulated::Machine& machine, int background, uint8_t map_pattern) {
  int x = 56;
  int blocks = 0;
  for (const uint8_t* code = LogoText; *code != 0; ++code) {
    const int glyph = *code - 0x41;
    for (int c = 0; c < GlyphWidthTable[glyph]; ++c, x += 2) {
      for (int row = 0; row < 24; ++row) {
        const int shade = font_shade(GlyphPointerTable[glyph] + 12 * c, row);
        blocks += shade != 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            const int px = x + dx;
            const int py = 400 + 2 * row + dy;
            const bool pattern_bit = map_pattern & bit_of(px);
            ASSERT_EQ(pixel_value(machine, px, py), shade == 0 ? background : shade + 8) << px << "," << py;
            ASSERT_EQ(taken(machine, px, py), shade != 0 || pattern_bit) << px << "," << py;
          }
      }
    }
  }
  EXPECT_EQ(x, kLogoRightEdge + 1);
  EXPECT_GT(blocks, 1000);
  // Right of the word the band is as it was.
  for (int y = 400; y < 448; ++y)
    for (int px = kLogoRightEdge + 1; px < 640; ++px) ASSERT_EQ(pixel_value(machine, px, y), background);
}

TEST(DrawLogo, EachShadedGlyphPixelIsATakenBlockOfItsShadePlusEight) {
  auto machine = testing_support::quiet_machine();
  testing_support::run_routine(*machine, draw_logo_alone);
  expect_word_drawn(*machine, 0, 0x00);
}

// Transparent pixels leave screen and map alone, whatever the registers
// held before.
TEST(DrawLogo, ShadeZeroKeepsWhatWasThereAndTheRegistersAreItsOwn) {
  auto machine = testing_support::quiet_machine();
  for (int y = 400; y < 448; ++y)
    for (int b = 0; b < 80; ++b) {
      machine->vga.planes[1][y * 80 + b] = 0xFF;  // colour 2 everywhere
      machine->work[y * 80 + b] = 0x5A;
    }
  machine->vga.set_sequencer(2, 0x01);
  machine->vga.set_graphics(5, 0x40);  // write mode 0, a bit that must stay
  machine->vga.set_graphics(8, 0x0F);
  testing_support::run_routine(*machine, draw_logo_alone);
  expect_word_drawn(*machine, 2, 0x5A);
  EXPECT_EQ(machine->vga.sequencer(2), 0x0F);
  EXPECT_EQ(machine->vga.graphics(5), 0x42);
}

TEST(DrawLogo, InkLiesOnlyInRows402To445) {
  auto machine = testing_support::quiet_machine();
  testing_support::run_routine(*machine, draw_rounded_logo);
  std::array<int, 480> ink_per_row{};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      ink_per_row[y] += pixel_value(*machine, x, y) != 0;
      ASSERT_EQ(taken(*machine, x, y), pixel_value(*machine, x, y) != 0) << x << "," << y;
      if (x < 56 || x > kLogoRightEdge) {
        ASSERT_EQ(pixel_value(*machine, x, y), 0) << x << "," << y;
      }
    }
  for (int y = 0; y < 480; ++y) {
    if (y < 402 || y > 445) {
      EXPECT_EQ(ink_per_row[y], 0) << "row " << y;
    } else {
      EXPECT_GT(ink_per_row[y], 0) << "row " << y;
    }
  }
}

// Every logo pixel has plane 3 set: colours 9 to 15 only.
TEST(DrawLogo, UsesOnlyTheLogoColours) {
  auto machine = testing_support::quiet_machine();
  testing_support::run_routine(*machine, draw_rounded_logo);
  for (int y = 400; y < 448; ++y)
    for (int x = 0; x < 640; ++x) {
      const int v = pixel_value(*machine, x, y);
      ASSERT_TRUE(v == 0 || (v >= 9 && v <= 15)) << x << "," << y << ": " << v;
    }
}

struct Point {
  int x, y;
};

struct RoundingCase {
  std::string name;
  std::vector<Point> blocks;     // top-left pixels of 2 x 2 logo blocks, colour 12
  std::vector<Point> map_only;   // taken in the map, nothing on the screen
  std::vector<Point> paint_only; // colour 5 on the screen, free in the map
  std::vector<Point> cut;        // the block pixels rounding clears
};

void PrintTo(const RoundingCase& c, std::ostream* out) { *out << c.name; }

class RoundLogoCorners : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(RoundLogoCorners, CutsExactlyTheUpperOuterCorners) {
  const RoundingCase& fixture = GetParam();
  auto machine = testing_support::quiet_machine();
  for (const Point& b : fixture.blocks)
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) set_pixel(*machine, b.x + dx, b.y + dy, 12, true);
  for (const Point& p : fixture.map_only) set_pixel(*machine, p.x, p.y, 0, true);
  for (const Point& p : fixture.paint_only) set_pixel(*machine, p.x, p.y, 5, false);
  machine->vga.set_graphics(5, 0x02);  // draw_logo leaves write mode 2
  testing_support::run_routine(*machine, round_logo_corners);

  auto is_in = [](const std::vector<Point>& points, int x, int y) {
    for (const Point& p : points)
      if (p.x == x && p.y == y) return true;
    return false;
  };
  auto in_block = [&](int x, int y) {
    for (const Point& b : fixture.blocks)
      if (x >= b.x && x < b.x + 2 && y >= b.y && y < b.y + 2) return true;
    return false;
  };
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      int colour = 0;
      bool in_map = false;
      if (in_block(x, y) && !is_in(fixture.cut, x, y)) {
        colour = 12;
        in_map = true;
      }
      if (is_in(fixture.map_only, x, y)) in_map = true;
      if (is_in(fixture.paint_only, x, y)) colour = 5;
      ASSERT_EQ(pixel_value(*machine, x, y), colour) << x << "," << y;
      ASSERT_EQ(taken(*machine, x, y), in_map) << x << "," << y;
    }
  EXPECT_EQ(machine->vga.graphics(5) & 3, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, RoundLogoCorners,
    ::testing::Values(
        RoundingCase{"LoneBlockKeepsItsLowerPixels", {{100, 420}}, {}, {}, {{100, 420}, {101, 420}}},
        RoundingCase{"BlockUnderABlockKeepsAllFour", {{100, 418}, {100, 420}}, {}, {}, {{100, 418}, {101, 418}}},
        RoundingCase{"HorizontalRunLosesOnlyItsOuterTopCorners",
                     {{100, 420}, {102, 420}, {104, 420}, {106, 420}},
                     {},
                     {},
                     {{100, 420}, {107, 420}}},
        RoundingCase{"StairLosesOnlyCornersWithNothingAboveOrBeside",
                     {{100, 420}, {102, 420}, {102, 418}},
                     {},
                     {},
                     {{100, 420}, {102, 418}, {103, 418}}},
        RoundingCase{"PaintedPixelsOfTheSameByteKeepTheirColour",
                     {{100, 420}},
                     {},
                     {{96, 420}, {103, 420}, {102, 421}},
                     {{100, 420}, {101, 420}}},
        RoundingCase{"FirstAndLastPairOfTheBand", {{56, 402}, {638, 446}}, {}, {}, {{56, 402}, {57, 402}, {638, 446}, {639, 446}}},
        // Neighbours come from the cursor steps: right of x = 639 is x = 0
        // of the next row.
        RoundingCase{"RightOf639IsTheNextRowsFirstPixel", {{638, 446}}, {{0, 447}}, {}, {{638, 446}}},
        RoundingCase{"OddRowsAreNeverTested", {}, {{200, 421}, {300, 445}}, {}, {}}),
    [](const ::testing::TestParamInfo<RoundingCase>& param) { return param.param.name; });

// On the real word: exactly the pixels whose top and outer side are free in
// the unrounded logo are cut; everything else stays as drawn.
TEST(RoundLogoCorners, OnTheWordCutsWhatTheRuleNamesAndNothingElse) {
  auto drawn = testing_support::quiet_machine();
  testing_support::run_routine(*drawn, draw_logo_alone);
  auto rounded = testing_support::quiet_machine();
  testing_support::run_routine(*rounded, draw_rounded_logo);
  int cuts = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      bool cut = false;
      if (y >= 400 && y < 448 && y % 2 == 0 && x >= 56 && taken(*drawn, x, y) && !taken(*drawn, x, y - 1)) {
        if (x % 2 == 0)
          cut = !taken(*drawn, x - 1, y);
        else
          cut = x == 639 ? !taken(*drawn, 0, y + 1) : !taken(*drawn, x + 1, y);
      }
      cuts += cut;
      ASSERT_EQ(pixel_value(*rounded, x, y), cut ? 0 : pixel_value(*drawn, x, y)) << x << "," << y;
      ASSERT_EQ(taken(*rounded, x, y), cut ? false : taken(*drawn, x, y)) << x << "," << y;
    }
  EXPECT_GT(cuts, 24);  // every letter has at least two upper outer corners
}

}  // namespace
