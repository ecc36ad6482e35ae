// Frame N on two machines: the emulated PC (the headless program's
// --dump-memory) and DOSBox running the DOS test build that dumps after
// frame N. The four planes and the collision map must agree byte for byte:
// the emulated VGA and the whole intro against an independent PC.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "data/console_text.h"
#include "dos/dosbox_session.h"
#include "dos/dump_compare.h"
#include "host/native/memory_dump.h"

namespace {

using dos_testing::DosboxRun;
using dos_testing::missing_for;
using dos_testing::run_in_dosbox;

constexpr size_t kBytesPerRow = 80;
constexpr size_t kLogoFirstRow = 400;
constexpr size_t kLogoRows = 48;

bool logo_drawn_in_every_plane(const std::string& dump) {
  for (size_t plane = 0; plane < 4; ++plane) {
    bool any = false;
    for (size_t i = kLogoFirstRow * kBytesPerRow; i < (kLogoFirstRow + kLogoRows) * kBytesPerRow; ++i)
      any = any || dump[plane * host::kDumpPlaneBytes + i] != 0;
    if (!any) return false;
  }
  return true;
}

class PlaneDump : public testing::TestWithParam<int> {};

TEST_P(PlaneDump, DosBoxAndTheEmulatedPcAgreeAfterFrameN) {
  const int frame = GetParam();
  const std::string program = "DUMP" + std::to_string(frame);
  if (const auto why = missing_for({program, "STATE"}); !why.empty()) GTEST_SKIP() << why;

  DosboxRun run;
  run_in_dosbox(run, {program, "STATE"});
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.output(1), std::string(ClosingText, kClosingTextSize - 1));
  EXPECT_EQ(run.exit_code(1), 0);
  // STATE.COM's tick count in 91 standard timer periods: the timer is back.
  EXPECT_NEAR(run.exit_code(2), 91, 1) << run.output(2);

  const auto native_file = run.folder / "NATIVE.BIN";
  const std::string command = std::string(STORMHARBOUR_BINARY) + " --headless --frames " + std::to_string(frame) +
                              " --dump-memory " + native_file.string() + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const std::string native = dos_testing::slurp(native_file);
  const std::string dos = run.file("DUMP.BIN");
  ASSERT_EQ(native.size(), host::kMemoryDumpBytes);
  ASSERT_EQ(dos.size(), host::kMemoryDumpBytes);
  ASSERT_TRUE(logo_drawn_in_every_plane(native)) << "the native dump holds no logo";
  EXPECT_TRUE(native == dos) << dos_testing::dump_differences(native, dos);
}

// 3000 frames take a minute in DOSBox: the timer runs in real time there.
INSTANTIATE_TEST_SUITE_P(Frames, PlaneDump, testing::Values(1, 61, 500, 3000),
                         [](const testing::TestParamInfo<int>& case_info) { return "Frame" + std::to_string(case_info.param); });

}  // namespace
