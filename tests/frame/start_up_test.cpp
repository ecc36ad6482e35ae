// The start-up's order and what it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "frame/start_up.h"
#include "screen/collision_map.h"
#include "support/intro_run.h"

namespace {

using testing_support::quiet_machine;

// The place in the port log of the first access matching `match`.
template <typename Match>
size_t first_access(const emulated::Machine& machine, Match match) {
  for (size_t i = 0; i < machine.log().port_log.size(); ++i)
    if (match(machine.log().port_log[i])) return i;
  return machine.log().port_log.size();
}

TEST(StartUp, RunsItsStepsInOrderAndEndsWithTheTimer) {
  testing_support::IntroTest test({.mpu401 = true});
  test.run(1);
  emulated::Machine* const machine = &test.machine();
  const auto& s = machine->log().services;
  ASSERT_GE(s.size(), 4u);
  EXPECT_EQ(s[0].name, "set mode 11");
  EXPECT_EQ(s[1].name, "get vector 8");
  EXPECT_EQ(s[2].name, "set vector 8");

  const auto palette = first_access(*machine, [](const auto& a) { return a.write && a.port == 0x3C8; });
  const auto mpu = first_access(*machine, [](const auto& a) { return a.write && a.port == 0x331; });
  const auto opl = first_access(*machine, [](const auto& a) { return a.write && a.port == 0x388; });
  const auto timer = first_access(*machine, [](const auto& a) { return a.write && a.port == 0x43; });
  EXPECT_EQ(s[0].port_log_position, 0u);  // the mode set comes before any port access
  EXPECT_LT(palette, timer);
  EXPECT_EQ(s[2].port_log_position, timer);  // the rate follows the vector
  // Once the music is there: the MPU-401 before the OPL2, both before the timer.
  if (mpu < machine->log().port_log.size() && opl < machine->log().port_log.size()) {
    EXPECT_LT(palette, mpu);
    EXPECT_LT(mpu, opl);
    EXPECT_LT(opl, timer);
  }
}

TEST(StartUp, LeavesTheScreenClearAndTheFloorLaid) {
  auto machine = quiet_machine();
  // Stale contents from before the run.
  machine->work.fill(0xA5);
  // Start-up alone: the first frame's sand step already draws a grain.
  testing_support::run_routine(*machine, start_up);
  for (uint16_t offset = kFloorOffset; offset < kFloorOffset + kFloorBytes; ++offset)
    ASSERT_EQ(machine->work[offset], 0xFF) << offset;
  // The map above the floor holds nothing but what the logo drew, and the
  // rest of the segment below the stack is clear.
  for (uint32_t offset = kFloorOffset + kFloorBytes; offset < kWorkSegmentClearEnd; ++offset)
    ASSERT_EQ(machine->work[offset], 0x00) << offset;
  EXPECT_EQ(machine->work[0xFE00], 0xA5);  // the stack's 512 bytes are not touched
  for (uint32_t offset = 0; offset < 400 * 80; ++offset) ASSERT_EQ(machine->work[offset], 0) << offset;
}

}  // namespace
