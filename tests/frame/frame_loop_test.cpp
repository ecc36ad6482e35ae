// The frame loop's pace and its end, on the emulated PC running the intro.
#include <gtest/gtest.h>

#include "frame/frame_clock.h"
#include "frame/frame_loop.h"
#include "support/intro_run.h"

namespace {


// A virtual clock that counts the frame waits: how many passed before each
// frame's look at the keyboard.
struct FramePace : host::VirtualClock {
  void wait(emulated::Machine& machine) override {
    ++idles;
    VirtualClock::wait(machine);
  }
  std::vector<long> idles_before_frame;  // cumulative waits at each frame's end
  long idles = 0;
};

TEST(FrameLoop, FirstFrameRunsWithoutWaiting) {
  FramePace pace;
  testing_support::IntroTest test({.clock = &pace});
  test.run(2, [&](long) { pace.idles_before_frame.push_back(pace.idles); });
  ASSERT_EQ(pace.idles_before_frame.size(), 2u);
  EXPECT_EQ(pace.idles_before_frame[0], 0);  // frame 1: no wait at all
  EXPECT_EQ(pace.idles_before_frame[1], 1);  // frame 2 waited for one tick
}

TEST(FrameLoop, KeyAlreadyWaitingEndsAfterFirstFrameAndIsConsumed) {
  testing_support::IntroTest test;
  emulated::Machine* const machine = &test.machine();
  ASSERT_TRUE(machine->keyboard.press(0x1E, 'a'));
  long frames = 0;
  const int code = test.run(1000, [&](long frame) { frames = frame; });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(machine->ticks_delivered(), 0u);
  EXPECT_TRUE(machine->keyboard.empty());
}

TEST(FrameLoop, FrameSpanningThreeTicksIsFollowedByExactlyOneFrame) {
  FramePace pace;
  testing_support::IntroTest test({.clock = &pace});
  emulated::Machine* const machine = &test.machine();
  std::vector<uint16_t> ticks_at_frame_end;
  test.run(5, [&](long frame) {
    pace.idles_before_frame.push_back(pace.idles);
    ticks_at_frame_end.push_back(read_tick_counter());
    if (frame == 2) machine->advance_to(machine->now() + 3 * machine->pit.period());
  });
  ASSERT_EQ(pace.idles_before_frame.size(), 5u);
  // Frame 3 starts at once after the long frame 2; frame 4 waits again.
  EXPECT_EQ(pace.idles_before_frame[2], pace.idles_before_frame[1]);
  EXPECT_EQ(pace.idles_before_frame[3], pace.idles_before_frame[2] + 1);
  EXPECT_EQ(ticks_at_frame_end[2], ticks_at_frame_end[1] + 3);
  EXPECT_EQ(ticks_at_frame_end[3], ticks_at_frame_end[2] + 1);
}

TEST(FrameLoop, CounterWrapFromFFFFToZeroStartsAFrame) {
  testing_support::IntroTest test;
  std::vector<uint16_t> seen;
  test.run(4, [&](long frame) {
    seen.push_back(LastSeenTick);
    // Stand in for 65,535 ticks gone by: the next tick wraps the counter.
    if (frame == 2) TickCounter = LastSeenTick = 0xFFFF;
  });
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[2], 0x0000);
  EXPECT_EQ(seen[3], 0x0001);
}

TEST(FrameLoop, ModifierKeysAloneDoNotEndTheRun) {
  testing_support::IntroTest test;
  emulated::Machine* const machine = &test.machine();
  long frames = 0;
  test.run(6, [&](long frame) {
    frames = frame;
    if (frame == 2) {
      for (int modifier : {0x2A, 0x36, 0x1D, 0x38}) machine->keyboard.press(static_cast<uint8_t>(modifier), 0);
    }
  });
  EXPECT_EQ(frames, 6);
}

TEST(FrameLoop, EndsInTextModeWithTheClosingTextAndExitCodeZero) {
  testing_support::IntroTest test;
  emulated::Machine* const machine = &test.machine();
  const int code = test.run(3);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(machine->video_mode(), 0x03);
  ASSERT_FALSE(machine->log().services.empty());
  const auto n = machine->log().services.size();
  ASSERT_GE(n, 3u);
  EXPECT_EQ(machine->log().services[n - 3].name, "set mode 03");
  EXPECT_EQ(machine->log().services[n - 2].name, "print");
  EXPECT_EQ(machine->log().services[n - 1].name, "exit");
  EXPECT_EQ(machine->log().printed.size(), 1440u);  // the closing text without its '$'
  EXPECT_EQ(machine->log().printed.rfind("To hear this intro's music", 0), 0u);
}

}  // namespace
