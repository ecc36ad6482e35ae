// The one-pixel steps of the cursor at byte, row and segment edges.
#include <gtest/gtest.h>

#include "screen/pixel_cursor.h"

namespace {

// One step and where it must end; the text names the edge in test output.
struct Step {
  PixelCursor from;
  PixelCursor to;
  const char* what;
};

// GoogleTest finds this by the argument's type and prints the description instead of the raw bytes
// of the struct.
void PrintTo(const Step& step, std::ostream* out) { *out << step.what; }

bool same(PixelCursor a, PixelCursor b) { return a.offset == b.offset && a.mask == b.mask; }

::testing::AssertionResult at(PixelCursor got, PixelCursor want) {
  if (same(got, want)) return ::testing::AssertionSuccess();
  // The masks are widened to int because a uint8_t would stream as a character. The switch back to
  // decimal is needed as std::hex would otherwise stick and print the wanted offset in hex.
  return ::testing::AssertionFailure() << "cursor at offset " << got.offset << ", mask 0x" << std::hex
                                       << int{got.mask} << std::dec << "; wanted offset " << want.offset
                                       << ", mask 0x" << std::hex << int{want.mask};
}

// Two fixtures with the same parameter type, so that each direction has its own list of cases.
class StepRight : public ::testing::TestWithParam<Step> {};
class StepLeft : public ::testing::TestWithParam<Step> {};

TEST_P(StepRight, MovesOnePixel) {
  PixelCursor cursor = GetParam().from;
  step_right(cursor);
  EXPECT_TRUE(at(cursor, GetParam().to));
}

TEST_P(StepLeft, MovesOnePixel) {
  PixelCursor cursor = GetParam().from;
  step_left(cursor);
  EXPECT_TRUE(at(cursor, GetParam().to));
}

// Rows are 80 bytes: (639, y) is offset 80y + 79, mask 0x01.
INSTANTIATE_TEST_SUITE_P(
    Edges, StepRight,
    ::testing::Values(Step{{10, 0x80}, {10, 0x40}, "within a byte, from its first pixel"},
                      Step{{10, 0x02}, {10, 0x01}, "to the last pixel of a byte"},
                      Step{{10, 0x01}, {11, 0x80}, "into the next byte"},
                      Step{{5 * 80 + 79, 0x01}, {6 * 80, 0x80}, "from x = 639 to x = 0 of the next row"},
                      Step{{38399, 0x01}, {38400, 0x80}, "from (639, 479) into the floor rows"},
                      Step{{0xFFFF, 0x01}, {0, 0x80}, "from offset 0xFFFF round to 0"}));

// The mirror of the cases above. Stepping left from mask 0x80 lowers the offset by one and starts
// at mask 0x01; at offset 0 that wraps in 16 bits to 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    Edges, StepLeft,
    ::testing::Values(Step{{10, 0x01}, {10, 0x02}, "within a byte, from its last pixel"},
                      Step{{10, 0x40}, {10, 0x80}, "to the first pixel of a byte"},
                      Step{{11, 0x80}, {10, 0x01}, "into the byte before"},
                      Step{{6 * 80, 0x80}, {5 * 80 + 79, 0x01}, "from x = 0 to x = 639 of the row above"},
                      Step{{0, 0x80}, {0xFFFF, 0x01}, "from (0, 0) to offset 0xFFFF"}));

TEST(PixelCursorSteps, ARowOfStepsRightEndsAtTheNextRowAndStepsLeftComeBack) {
  const PixelCursor start{3 * 80, 0x80};
  PixelCursor cursor = start;
  // Counts from 1 because the check follows the step. After 9 steps x is 9, so offset 241 and mask
  // 0x40; after 640, x is 0 on row 4, so offset 320 and mask 0x80.
  for (int x = 1; x <= 640; ++x) {
    step_right(cursor);
    const int expected_x = x % 640, expected_y = 3 + x / 640;
    // An assertion that stops the test, since one wrong step would put each later position out as
    // well.
    ASSERT_TRUE(at(cursor, {static_cast<uint16_t>(expected_y * 80 + expected_x / 8),
                            static_cast<uint8_t>(0x80 >> (expected_x % 8))}))
        << "after " << x << " steps";
  }
  // Only the end is checked on the way back.
  for (int x = 0; x < 640; ++x) step_left(cursor);
  EXPECT_TRUE(at(cursor, start));
}

struct Direction {
  int8_t direction;
  PixelCursor to;
};

class StepHorizontal : public ::testing::TestWithParam<Direction> {};

// The size of the direction must not matter: -128 and -1 both move one pixel, and 0 leaves the
// cursor where it is.
TEST_P(StepHorizontal, GoesByTheSignAlone) {
  // x = 8 on row 2: one step either way crosses a byte edge.
  PixelCursor cursor{161, 0x80};
  step_horizontal(cursor, GetParam().direction);
  EXPECT_TRUE(at(cursor, GetParam().to)) << "direction " << int{GetParam().direction};
}

// Offset 161 is byte 1 of row 2. Left from its first pixel lands on the last pixel of byte 160;
// right stays in the byte at mask 0x40.
INSTANTIATE_TEST_SUITE_P(Signs, StepHorizontal,
                         ::testing::Values(Direction{-128, {160, 0x01}}, Direction{-1, {160, 0x01}},
                                           Direction{0, {161, 0x80}}, Direction{1, {161, 0x40}},
                                           Direction{127, {161, 0x40}}));

}  // namespace
