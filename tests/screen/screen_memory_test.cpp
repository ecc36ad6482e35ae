// The row table, the collision map's floor and the clearing that start-up
// does before anything is drawn.
#include <gtest/gtest.h>

#include "frame/start_up.h"
#include "screen/collision_map.h"
#include "screen/row_table.h"
#include "screen/video_clear.h"
#include "support/intro_run.h"
#include "support/sand_scene.h"

namespace {

using testing_support::quiet_machine;
using testing_support::map_taken_at;
using testing_support::run_routine;

TEST(RowOffsetTable, HoldsEightyBytesARowUpTo38320) {
  auto machine = quiet_machine();
  run_routine(*machine, build_row_offset_table);
  for (int y = 0; y < 480; ++y) ASSERT_EQ(RowOffsetTable[y], y * 80) << "row " << y;
  EXPECT_EQ(RowOffsetTable[479], 38320);
  // The last pixel of the screen, made the way every caller makes a cursor.
  const PixelCursor last{static_cast<uint16_t>(RowOffsetTable[479] + 639 / 8), static_cast<uint8_t>(0x80 >> 639 % 8)};
  EXPECT_EQ(last.offset, 38399);
  EXPECT_EQ(last.mask, 0x01);
}

TEST(CollisionMapSetUp, ClearingSparesTheStackAndTheFloorIsTheSixRowsBelowTheScreen) {
  auto machine = quiet_machine();
  machine->work.fill(0x5A);
  run_routine(*machine, clear_work_segment);
  for (uint32_t offset = 0; offset < 0xFE00; ++offset) ASSERT_EQ(machine->work[offset], 0) << offset;
  for (uint32_t offset = 0xFE00; offset < 0x10000; ++offset) ASSERT_EQ(machine->work[offset], 0x5A) << offset;

  run_routine(*machine, lay_collision_floor);
  for (uint32_t offset = 0; offset < 38400; ++offset) ASSERT_EQ(machine->work[offset], 0) << offset;
  for (uint32_t offset = 38400; offset < 38880; ++offset) ASSERT_EQ(machine->work[offset], 0xFF) << offset;
  for (uint32_t offset = 38880; offset < 0xFE00; ++offset) ASSERT_EQ(machine->work[offset], 0) << offset;
  // Every pixel of rows 480 to 485 is taken, the first and last included.
  EXPECT_TRUE(map_taken_at(*machine, 0, 480));
  EXPECT_TRUE(map_taken_at(*machine, 639, 485));
  EXPECT_FALSE(map_taken_at(*machine, 639, 479));
}

TEST(VideoClear, ClearsTheDisplayedRowsInEveryPlaneThroughTheWritePath) {
  auto machine = quiet_machine();
  for (auto& plane : machine->vga.planes) plane.fill(0xC3);
  run_routine(*machine, clear_video_memory);
  for (int p = 0; p < 4; ++p) {
    for (uint32_t offset = 0; offset < 38400; ++offset) ASSERT_EQ(machine->vga.planes[p][offset], 0) << p << "/" << offset;
    // What is never shown is left alone.
    for (uint32_t offset = 38400; offset < 0x10000; ++offset)
      ASSERT_EQ(machine->vga.planes[p][offset], 0xC3) << p << "/" << offset;
  }
  // The mode set left the write path as the clearing needs it; it sets nothing.
  EXPECT_TRUE(machine->log().port_log.empty());
}

TEST(StartUpScreen, LeavesTheScreenClearAndTheMapHoldingOnlyTheFloorAndTheLogo) {
  auto machine = quiet_machine();
  machine->work.fill(0x5A);
  run_routine(*machine, start_up);
  for (uint32_t offset = 0; offset < 38400; ++offset) {
    const uint32_t row = offset / 80;
    const uint8_t plane3 = machine->vga.planes[3][offset];
    if (row < 400 || row >= 448) {
      ASSERT_EQ(machine->work[offset], 0) << "map row " << row;
      for (int p = 0; p < 4; ++p) ASSERT_EQ(machine->vga.planes[p][offset], 0) << "plane " << p << ", row " << row;
    } else {
      // Logo pixels have plane 3 set and are taken in the map; nothing else is.
      ASSERT_EQ(machine->work[offset], plane3) << "row " << row;
      for (int p = 0; p < 3; ++p) ASSERT_EQ(machine->vga.planes[p][offset] & ~plane3, 0) << "row " << row;
    }
  }
  for (uint32_t offset = 38400; offset < 38880; ++offset) ASSERT_EQ(machine->work[offset], 0xFF) << offset;
  for (uint32_t offset = 38880; offset < 0xFE00; ++offset) ASSERT_EQ(machine->work[offset], 0) << offset;
  EXPECT_EQ(machine->work[0xFE00], 0x5A);
}

}  // namespace
