// The typewriter on the emulated machine: its pace in writer steps, where
// glyphs land, the clear of the page band and what a wait leaves alone.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/font.h"
#include "data/page_script.h"
#include "effects/typewriter.h"
#include "screen/font.h"
#include "screen/row_table.h"
#include "support/intro_run.h"

namespace {

using Planes = std::array<std::array<uint8_t, 65536>, 4>;

std::function<void()> g_body;
void run_body() { g_body(); }

void run_on(emulated::Machine& machine, std::function<void()> body) {
  g_body = std::move(body);
  testing_support::run_routine(machine, run_body);
  g_body = {};
}

// The typewriter from the start of a run, after the tables the start-up
// builds; `after` sees each step's end and returns false to stop.
void run_typewriter(emulated::Machine& machine, const std::function<bool(long step)>& after,
                    const std::function<void()>& set_up = {}) {
  run_on(machine, [&after, &set_up] {
    build_row_offset_table();
    build_glyph_pointer_table();
    if (set_up) set_up();
    for (long step = 1; step < 40000; ++step) {
      writer_step();
      if (!after(step)) return;
    }
    ADD_FAILURE() << "the awaited step never came";
  });
}

int offset_of(int x, int y) { return y * 80 + x / 8; }
int bit_of(int x) { return 0x80 >> (x % 8); }

// Planes 0-2: the typewriter's part of a pixel.
int text_value(const emulated::Machine& machine, int x, int y) {
  int value = 0;
  for (int plane = 0; plane < 3; ++plane)
    if (machine.vga.planes[plane][offset_of(x, y)] & bit_of(x)) value |= 1 << plane;
  return value;
}

int pixel_value(const emulated::Machine& machine, int x, int y) {
  return text_value(machine, x, y) | ((machine.vga.planes[3][offset_of(x, y)] & bit_of(x)) ? 8 : 0);
}

// Pixel columns with text in rows y0 to y1.
std::vector<int> inked_columns(const emulated::Machine& machine, int y0, int y1) {
  std::vector<int> columns;
  for (int x = 0; x < 640; ++x)
    for (int y = y0; y <= y1; ++y)
      if (text_value(machine, x, y) != 0) {
        columns.push_back(x);
        break;
      }
  return columns;
}

bool text_in_rows(const emulated::Machine& machine, int y0, int y1) {
  for (int plane = 0; plane < 3; ++plane)
    for (int offset = y0 * 80; offset < (y1 + 1) * 80; ++offset)
      if (machine.vga.planes[plane][offset] != 0) return true;
  return false;
}

// Planes `planes` of rows outside the page band are as in `before`.
::testing::AssertionResult outside_band_unchanged(const emulated::Machine& machine, const Planes& before,
                                                  int planes) {
  for (int plane = 0; plane < planes; ++plane)
    for (int offset = 0; offset < 480 * 80; ++offset) {
      if (offset == 160 * 80) offset = 350 * 80;
      if (machine.vga.planes[plane][offset] != before[plane][offset])
        return ::testing::AssertionFailure() << "plane " << plane << " changed at row " << offset / 80 << ", byte "
                                             << offset % 80;
    }
  return ::testing::AssertionSuccess();
}

// Every pixel of the page band, except in column `skip_x`, against `wanted`.
::testing::AssertionResult band_pixels(const emulated::Machine& machine, int skip_x,
                                       const std::function<bool(int x, int y, int value)>& wanted) {
  for (int y = 160; y < 350; ++y)
    for (int x = 0; x < 640; ++x)
      if (x != skip_x && !wanted(x, y, pixel_value(machine, x, y)))
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " has value "
                                             << pixel_value(machine, x, y);
  return ::testing::AssertionSuccess();
}

int font_shade(int column, int row) {
  const uint8_t byte = FontData[column + row / 2];
  return row % 2 == 0 ? byte >> 4 & 7 : byte & 7;
}

int cursor_x() {
  int bit = 0;
  while ((0x80 >> bit) != WriterState.cursor_mask) ++bit;
  return WriterState.cursor_offset % 80 * 8 + bit;
}
int cursor_y() { return WriterState.cursor_offset / 80; }

// The VGA register accesses logged from `from` on, as "3C4=02" for a write
// and "3CF?" for a read.
std::vector<std::string> vga_accesses(const emulated::Machine& machine, size_t from) {
  std::vector<std::string> accesses;
  for (size_t i = from; i < machine.log().port_log.size(); ++i) {
    const auto& a = machine.log().port_log[i];
    if (a.port < 0x3C0 || a.port > 0x3DA) continue;
    char text[16];
    if (a.write)
      std::snprintf(text, sizeof text, "%X=%02X", a.port, a.value);
    else
      std::snprintf(text, sizeof text, "%X?", a.port);
    accesses.push_back(text);
  }
  return accesses;
}

constexpr int kFirstColumnOfS = 4044;
// Item 35 begins at byte 1134 of the script; its wait is byte 1138.
constexpr uint16_t kAfterLastWait = 1139;
// The first text byte of item 8, at the loop point 531.
constexpr uint16_t kFirstTextOfPage1 = 535;

TEST(Typewriter, WaitsTheFirst181StepsAndDrawsTheNameAtColumn27InStep182) {
  auto machine = testing_support::quiet_machine();
  run_typewriter(*machine, [&](long step) {
    if (step == 1) {
      EXPECT_EQ(WriterState.wait_count, 180);
      EXPECT_EQ(WriterState.script_position, 5);  // after item 1's record and its wait byte
      EXPECT_FALSE(text_in_rows(*machine, 0, 479));
    } else if (step <= 181) {
      EXPECT_EQ(WriterState.wait_count, 181 - step) << "step " << step;
    }
    if (step == 181) {
      EXPECT_FALSE(text_in_rows(*machine, 0, 479));
    }
    if (step < 182) return true;
    EXPECT_EQ(inked_columns(*machine, 0, 479), std::vector<int>{27});
    for (int row = 0; row < 24; ++row)
      EXPECT_EQ(text_value(*machine, 27, 115 + row), font_shade(kFirstColumnOfS, row)) << "row " << row;
    EXPECT_FALSE(text_in_rows(*machine, 0, 114));
    EXPECT_FALSE(text_in_rows(*machine, 139, 479));
    EXPECT_EQ(WriterState.columns_left, 18);  // S has 19 columns
    EXPECT_EQ(WriterState.column_pointer, kFirstColumnOfS + 12);
    EXPECT_EQ(WriterState.cursor_offset, 115 * 80 + 3);
    EXPECT_EQ(WriterState.cursor_mask, 0x08);  // x = 28
    return false;
  });
}

// Three steps a frame: steps 181 to 183 make the 61st frame, the last two
// of them draw S's first two columns.
TEST(Typewriter, InTheRunTheFirstColumnsAppearInFrame61) {
  testing_support::IntroTest test;
  std::vector<int> frame_60, frame_61;
  test.run(61, [&](long frame) {
    if (frame == 1) {
      EXPECT_EQ(WriterState.wait_count, 178);
    }
    if (frame == 60) frame_60 = inked_columns(test.machine(), 0, 399);
    if (frame == 61) frame_61 = inked_columns(test.machine(), 0, 399);
  });
  EXPECT_TRUE(frame_60.empty());
  EXPECT_EQ(frame_61, (std::vector<int>{27, 28}));
}

TEST(Typewriter, AColumnStepSetsTextPlanesAndWriteModeThenWriteMode2AndTheCursorsBitMask) {
  auto machine = testing_support::quiet_machine();
  machine->vga.set_graphics(5, 0x40);  // a bit of Graphics Mode that must stay
  size_t before = 0;
  run_typewriter(*machine, [&](long step) {
    if (step < 181) return true;
    if (step == 181) {
      before = machine->log().port_log.size();
      return true;
    }
    // Step 182 draws at x = 27: Bit Mask 0x10.
    const std::vector<std::string> expected = {"3C4=02", "3C5=07", "3CE=05", "3CF?", "3CF=40",
                                               "3CE=05", "3CF?",   "3CF=42", "3CE=08", "3CF=10"};
    EXPECT_EQ(vga_accesses(*machine, before), expected);
    return false;
  });
}

TEST(Typewriter, AWaitOf10Lasts600StepsAndTouchesNoRegisterAndNoVideoByte) {
  auto machine = testing_support::quiet_machine();
  long t = 0;
  size_t log_size = 0;
  Planes planes{};
  std::array<uint8_t, 4> latches{};
  run_typewriter(*machine, [&](long step) {
    if (t == 0) {
      // Page 1's closing wait is the script's first of value 10.
      if (WriterState.wait_count != 600) return true;
      t = step;
      log_size = machine->log().port_log.size();
      planes = machine->vga.planes;
      latches = machine->vga.latches();
      return true;
    }
    if (step <= t + 600) {
      EXPECT_EQ(WriterState.wait_count, t + 600 - step);
      EXPECT_EQ(machine->log().port_log.size(), log_size) << "step " << step;
      EXPECT_TRUE(machine->vga.planes == planes) << "step " << step;
      EXPECT_TRUE(machine->vga.latches() == latches) << "step " << step;
      return !HasFailure();
    }
    // Step t + 601 goes on: the clear and page 2's first column at (10, 165).
    EXPECT_GT(machine->log().port_log.size(), log_size);
    EXPECT_EQ(inked_columns(*machine, 160, 349), std::vector<int>{10});
    EXPECT_EQ(cursor_x(), 11);
    EXPECT_EQ(cursor_y(), 165);
    return false;
  });
  EXPECT_GT(t, 0);
}

TEST(Typewriter, AtTheEndOfTheCycleOneStepClearsLoopsAndDrawsPage1sFirstColumn) {
  ASSERT_EQ(PageScript[kAfterLastWait - 1], 10);
  ASSERT_EQ(PageScript[kAfterLastWait], 0x00);
  auto machine = testing_support::quiet_machine();
  long t = 0;
  Planes before{};
  size_t log_size = 0;
  run_typewriter(*machine, [&](long step) {
    if (t == 0) {
      if (WriterState.script_position != kAfterLastWait || WriterState.wait_count != 600) return true;
      t = step;
      // Item 35 put the cursor at (0, 0) and began with its wait, so no gap
      // has been made yet.
      EXPECT_EQ(cursor_x(), 0);
      EXPECT_EQ(cursor_y(), 0);
      return true;
    }
    if (step < t + 600) return true;
    if (step == t + 600) {
      EXPECT_EQ(WriterState.wait_count, 0);
      EXPECT_TRUE(text_in_rows(*machine, 160, 349));  // page 5 still stands
      before = machine->vga.planes;
      log_size = machine->log().port_log.size();
      return true;
    }
    const uint8_t first = PageScript[kFirstTextOfPage1];
    const uint16_t column = GlyphPointerTable[first - 0x41];
    // Only the new column is left in the band's planes 0-2.
    EXPECT_TRUE(band_pixels(*machine, 10, [](int, int, int v) { return v == 0; }));
    for (int row = 0; row < 24; ++row)
      EXPECT_EQ(text_value(*machine, 10, 165 + row), font_shade(column, row)) << "row " << row;
    EXPECT_FALSE(text_in_rows(*machine, 189, 349) || text_in_rows(*machine, 160, 164));
    EXPECT_TRUE(outside_band_unchanged(*machine, before, 4));
    EXPECT_EQ(WriterState.script_position, kFirstTextOfPage1 + 1);
    EXPECT_EQ(WriterState.columns_left, GlyphWidthTable[first - 0x41] - 1);
    EXPECT_EQ(WriterState.column_pointer, column + 12);
    EXPECT_EQ(WriterState.cursor_offset, 165 * 80 + 1);
    EXPECT_EQ(WriterState.cursor_mask, 0x10);  // x = 11
    // Planes 0-2 and write mode 0, Bit Mask 0xFF for the clear, then the
    // column at x = 10.
    const std::vector<std::string> expected = {"3C4=02", "3C5=07", "3CE=05", "3CF?", "3CF=00", "3CE=08",
                                               "3CF=FF", "3CE=05", "3CF?",   "3CF=02", "3CE=08", "3CF=20"};
    EXPECT_EQ(vga_accesses(*machine, log_size), expected);
    return false;
  });
  EXPECT_GT(t, 0);
}

// Grains in plane 3 everywhere, as the sand would leave them.
void plant_grains(emulated::Machine& machine) {
  for (int offset = 0; offset < 480 * 80; ++offset)
    machine.vga.planes[3][offset] = static_cast<uint8_t>(offset * 73 + 11);
}

TEST(Typewriter, TextOverAGrainShowsEightPlusItsShadeAndTransparentPixelsKeepTheGrain) {
  auto machine = testing_support::quiet_machine();
  plant_grains(*machine);
  const auto grains = machine->vga.planes[3];
  run_typewriter(*machine, [&](long step) {
    if (step < 182) return true;
    int over_grain = 0;
    for (int row = 0; row < 24; ++row) {
      const int shade = font_shade(kFirstColumnOfS, row);
      const bool grain = grains[offset_of(27, 115 + row)] & bit_of(27);
      over_grain += grain && shade != 0;
      EXPECT_EQ(pixel_value(*machine, 27, 115 + row), (grain ? 8 : 0) + shade) << "row " << row;
    }
    EXPECT_GT(over_grain, 0);
    EXPECT_TRUE(machine->vga.planes[3] == grains);
    return false;
  });
}

TEST(Typewriter, AClearLeavesOnlyValues0And8InTheBandAndTheRulesAsTheyWere) {
  auto machine = testing_support::quiet_machine();
  plant_grains(*machine);
  // Old text of shade 1 over the whole band and ten rows on either side, so
  // that a clear too short or too long shows.
  for (int offset = 150 * 80; offset < 360 * 80; ++offset) machine->vga.planes[0][offset] = 0xFF;
  const auto grains = machine->vga.planes[3];
  long t = 0;
  Planes before{};
  run_typewriter(*machine, [&](long step) {
    if (t == 0) {
      if (WriterState.wait_count == 600) t = step;
      return true;
    }
    if (step == t + 600) {
      before = machine->vga.planes;
      // The rules of items 3 and 5 are there to be kept.
      EXPECT_TRUE(text_in_rows(*machine, 145, 148));
      EXPECT_TRUE(text_in_rows(*machine, 360, 363));
      EXPECT_TRUE(text_in_rows(*machine, 160, 349));
    }
    if (step <= t + 600) return true;
    // The step after page 1's wait: the clear, then page 2's first column at
    // x = 10.
    EXPECT_TRUE(machine->vga.planes[3] == grains);
    EXPECT_TRUE(band_pixels(*machine, 10, [](int, int, int v) { return v == 0 || v == 8; }));
    EXPECT_TRUE(outside_band_unchanged(*machine, before, 3));
    return false;
  });
  EXPECT_GT(t, 0);
}

// Item 1 is the name, "!", two spaces, the country code in brackets, a
// space and three digit groups joined by hyphens. Every glyph column holds
// ink, so each glyph shows as a run of inked columns.
TEST(Typewriter, GlyphsFollowTwoColumnsApartAndASpaceAdds15) {
  auto machine = testing_support::quiet_machine();
  run_typewriter(*machine, [&](long) {
    return WriterState.script_position != 41;  // item 2's first hyphen
  });
  const std::vector<int> columns = inked_columns(*machine, 115, 138);
  ASSERT_FALSE(columns.empty());
  std::vector<std::pair<int, int>> runs{{columns[0], columns[0]}};
  for (size_t i = 1; i < columns.size(); ++i) {
    if (columns[i] == runs.back().second + 1)
      runs.back().second = columns[i];
    else
      runs.push_back({columns[i], columns[i]});
  }
  std::vector<int> blanks;
  for (size_t i = 1; i < runs.size(); ++i) blanks.push_back(runs[i].first - runs[i - 1].second - 1);
  std::vector<int> expected(12, 2);  // STORMHARBOUR!
  expected.push_back(32);            // two spaces: p + 33
  expected.insert(expected.end(), 3, 2);  // (cc)
  expected.push_back(17);                 // one space: p + 18
  expected.insert(expected.end(), 9, 2);  // nn-nnn-nnn
  EXPECT_EQ(blanks, expected);
  ASSERT_GE(runs.size(), 15u);
  EXPECT_EQ(runs[0], std::make_pair(27, 45));  // S: 19 columns from 27
  EXPECT_EQ(runs[1].first, 48);                // T: p + 3
  EXPECT_EQ(runs[12], std::make_pair(312, 318));  // "!"
  EXPECT_EQ(runs[13].first, 351);                  // "(": p + 33
}

// The script has no wait between two glyphs, but the high byte of item 5's
// y (350 = 0x015E) followed by its first hyphen reads as exactly that: a
// wait of 1 and a glyph. The last column of A is drawn at p = 200 first.
TEST(Typewriter, AGlyphAfterAWaitComesFiveColumnsOn) {
  ASSERT_EQ(PageScript[375], 0x01);
  ASSERT_EQ(PageScript[376], 0x67);
  auto machine = testing_support::quiet_machine();
  std::vector<int> after_wait_start;
  run_typewriter(
      *machine,
      [&](long step) {
        if (step == 1 || step == 62) {
          EXPECT_EQ(inked_columns(*machine, 300, 323), std::vector<int>{200}) << "step " << step;
        }
        if (step == 2) {
          EXPECT_EQ(WriterState.wait_count, 60);
        }
        if (step < 63) return true;
        EXPECT_EQ(inked_columns(*machine, 300, 323), (std::vector<int>{200, 205}));
        return false;
      },
      [] {
        WriterState.cursor_offset = RowOffsetTable[300] + 200 / 8;
        WriterState.cursor_mask = static_cast<uint8_t>(0x80 >> 200 % 8);
        WriterState.script_position = 375;
        WriterState.column_pointer = static_cast<uint16_t>(GlyphPointerTable[0] + 23 * 12);
        WriterState.columns_left = 1;
      });
}

// Item 4: 107 hyphens from x = 0, hyphen k in columns 6k to 6k + 3, the
// last ending at 639; the cursor running on past 639 draws nothing.
TEST(Typewriter, ARuleOf107HyphensIsADottedLineEndingAtColumn639) {
  auto machine = testing_support::quiet_machine();
  run_typewriter(*machine, [&](long) {
    return WriterState.script_position != 377;  // item 5's first hyphen
  });
  std::vector<int> expected;
  for (int k = 0; k < 107; ++k)
    for (int c = 0; c < 4; ++c) expected.push_back(6 * k + c);
  EXPECT_EQ(inked_columns(*machine, 0, 23), expected);
  EXPECT_FALSE(text_in_rows(*machine, 0, 9));
  EXPECT_FALSE(text_in_rows(*machine, 14, 33));
}

}  // namespace
