// STORMHBR.COM on a PC emulator (DOSBox): how a key ends it, what it prints,
// what it leaves behind for the next program, and how it refuses a machine
// that cannot run it.
#include <gtest/gtest.h>

#include <regex>

#include "data/console_text.h"
#include "dos/dosbox_session.h"

namespace {

using dos_testing::DosboxRun;
using dos_testing::missing_for;
using dos_testing::run_in_dosbox;

std::string closing_text() { return std::string(ClosingText, kClosingTextSize - 1); }
std::string error_line_and_closing_text() {
  return std::string(ConsoleText, kStartupErrorTextSize + kClosingTextSize - 1);
}

// What STATE.COM reports.
struct MachineState {
  std::string vector;  // INT 08h, segment:offset
  int ticks = -1;      // BIOS ticks in 91 standard timer periods
  std::string mode;    // video mode, four hex digits
  bool key_waiting = false;
};

MachineState parse_state(const std::string& text) {
  static const std::regex line("vector ([0-9A-F]{4}:[0-9A-F]{4}) ticks ([0-9]{3}) mode ([0-9A-F]{4}) key (yes|no) ?\r\n");
  std::smatch match;
  MachineState state;
  if (!std::regex_match(text, match, line)) {
    ADD_FAILURE() << "STATE.COM printed: " << text;
    return state;
  }
  state.vector = match[1];
  state.ticks = std::stoi(match[2]);
  state.mode = match[3];
  state.key_waiting = match[4] == "yes";
  return state;
}

// STATE.COM counts the ticks in 91 periods of timer channel 2 at the
// standard divisor: 91 when channel 0 runs at it too, give or take the one
// where the count stood. A timer left at 50 Hz gives 250, a lost vector 0.
constexpr int kStandardTicks = 91;

TEST(DosProgram, AKeyWaitingAtTheStartEndsTheRunAfterOneFrameAndIsConsumed) {
  if (const auto why = missing_for({"STORMHBR", "KEY", "STATE"}); !why.empty()) GTEST_SKIP() << why;
  DosboxRun run;
  run_in_dosbox(run, {"KEY", "STATE", "STORMHBR", "STATE"});
  ASSERT_EQ(run.status, 0) << run.log;

  EXPECT_TRUE(parse_state(run.output(2)).key_waiting) << "KEY.COM's keystroke never reached the buffer";
  EXPECT_EQ(run.output(3), closing_text());
  EXPECT_EQ(run.exit_code(3), 0);
  const MachineState after = parse_state(run.output(4));
  EXPECT_FALSE(after.key_waiting) << "the key that ended the run is still in the buffer";
  EXPECT_EQ(after.mode, "0003");
}

TEST(DosProgram, TheTimerVectorAndRateAreBackAfterTheRun) {
  if (const auto why = missing_for({"STORMHBR", "KEY", "STATE"}); !why.empty()) GTEST_SKIP() << why;
  DosboxRun run;
  run_in_dosbox(run, {"STATE", "KEY", "STORMHBR", "STATE"});
  ASSERT_EQ(run.status, 0) << run.log;

  const MachineState before = parse_state(run.output(1));
  const MachineState after = parse_state(run.output(4));
  EXPECT_EQ(run.exit_code(3), 0);
  EXPECT_EQ(after.vector, before.vector);
  EXPECT_NEAR(before.ticks, kStandardTicks, 1);
  EXPECT_NEAR(after.ticks, kStandardTicks, 1);
}

struct RefusedMachine {
  const char* name;
  const char* options;
  std::vector<std::string> programs;  // the intro last
  const char* mode_after;             // the mode DOS had, untouched
};

void PrintTo(const RefusedMachine& machine, std::ostream* out) { *out << machine.name; }

class DosProgramRefuses : public testing::TestWithParam<RefusedMachine> {};

TEST_P(DosProgramRefuses, WithTheErrorLineAndTheClosingTextAndExitCodeZero) {
  std::vector<std::string> programs = GetParam().programs;
  programs.push_back("STATE");
  if (const auto why = missing_for(programs); !why.empty()) GTEST_SKIP() << why;
  DosboxRun run;
  run_in_dosbox(run, programs, GetParam().options);
  ASSERT_EQ(run.status, 0) << run.log;

  const int intro = static_cast<int>(programs.size()) - 1;
  EXPECT_EQ(run.output(intro), error_line_and_closing_text());
  EXPECT_EQ(run.exit_code(intro), 0);
  const MachineState after = parse_state(run.output(intro + 1));
  EXPECT_EQ(after.mode, GetParam().mode_after);
  EXPECT_NEAR(after.ticks, kStandardTicks, 1);
}

// HOG.COM stays resident up to segment 7100h, so the intro loads above
// 7000h with less than 196 KB below the video memory.
INSTANTIATE_TEST_SUITE_P(
    Machines, DosProgramRefuses,
    testing::Values(RefusedMachine{"Ega", "--machine ega", {"STORMHBR"}, "0003"},
                    RefusedMachine{"Cga", "--machine cga", {"STORMHBR"}, "0003"},
                    RefusedMachine{"Hercules", "--machine hercules", {"STORMHBR"}, "0007"},
                    RefusedMachine{"LoadedAbove7000h", "", {"HOG", "STORMHBR"}, "0003"}),
    [](const testing::TestParamInfo<RefusedMachine>& case_info) { return std::string(case_info.param.name); });

}  // namespace
