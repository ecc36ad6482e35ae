// The two start-up checks and what a failed one leaves behind.
#include <gtest/gtest.h>

#include <cstdio>

#include "data/console_text.h"
#include "support/intro_run.h"

namespace {


// Starts the intro for one frame on machines that differ in the segment the program is loaded at
// and in the display code reported to it. A machine that passes prints only the closing text at
// its end. One that fails prints the error text and the closing text in a single print and exits,
// before any mode set or port access. The exit code is 0 both ways, so the printed text is what
// tells them apart.
struct CheckCase {
  uint16_t program_segment;
  uint8_t display_code;
  bool passes;
};

class MachineCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(MachineCheck, PassesOrPrintsTheErrorThenTheClosingText) {
  const CheckCase c = GetParam();
  testing_support::IntroTest test({.program_segment = c.program_segment, .display_code = c.display_code});
  const int code = test.run(1);
  emulated::Machine* const machine = &test.machine();
  EXPECT_EQ(code, 0);
  // The length covers both texts, so the closing text must directly follow the error text in
  // memory. The last byte, the closing '$', is not printed.
  const std::string error_then_closing(StartupErrorText, kStartupErrorTextSize + kClosingTextSize - 1);
  if (c.passes) {
    EXPECT_NE(machine->log().printed, error_then_closing);
    EXPECT_EQ(machine->log().printed, std::string(ClosingText, kClosingTextSize - 1));
  } else {
    EXPECT_EQ(machine->log().printed, error_then_closing);
    // Nothing but the print and the exit: no mode was set.
    ASSERT_EQ(machine->log().services.size(), 2u);
    EXPECT_EQ(machine->log().services[0].name, "print");
    EXPECT_EQ(machine->video_mode(), 0x03);
    EXPECT_TRUE(machine->log().port_log.empty());
  }
}

// Values on both sides of each limit: segment 0x6FFF passes and 0x7000 fails, display codes 0x07
// to 0x0C pass, 0x06 and 0x0D fail.
INSTANTIATE_TEST_SUITE_P(
    MemoryAndDisplay, MachineCheck,
    ::testing::Values(CheckCase{0x6FFF, 0x08, true}, CheckCase{0x7000, 0x08, false},
                      CheckCase{0x0F3C, 0x07, true}, CheckCase{0x0F3C, 0x08, true},
                      CheckCase{0x0F3C, 0x09, true}, CheckCase{0x0F3C, 0x0A, true},
                      CheckCase{0x0F3C, 0x0B, true}, CheckCase{0x0F3C, 0x0C, true},
                      CheckCase{0x0F3C, 0x00, false}, CheckCase{0x0F3C, 0x06, false},
                      CheckCase{0x0F3C, 0x0D, false}),
    [](const ::testing::TestParamInfo<CheckCase>& case_info) {
      char name[32];
      std::snprintf(name, sizeof name, "Segment%04XDisplay%02X", case_info.param.program_segment, case_info.param.display_code);
      return std::string(name);
    });

TEST(MachineCheckOutput, FailureShowsTwentyFourLines) {
  // Declared before the test object, whose console callback refers to it.
  std::string shown;
  testing_support::IntroTest test({.display_code = 0, .console = [&](const std::string& text) { shown += text; }});
  test.run(1);
  int lines = 0;
  for (char c : shown) lines += c == '\n';
  EXPECT_EQ(lines, 24);
  EXPECT_EQ(shown.rfind("This intro requires 196Kb free and a VGA card.\n", 0), 0u);
}

}  // namespace
