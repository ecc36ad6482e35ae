// Frame N on two machines: the emulated PC (the headless program's
// --dump-memory) and DOSBox running the DOS test build that dumps after
// frame N. The four planes and the collision map must agree byte for byte:
// the emulated VGA and the whole intro against an independent PC.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "data/console_text.h"
#include "dos/dosbox_session.h"
#include "host/native/memory_dump.h"

namespace {

using dos_testing::DosboxRun;
using dos_testing::missing_for;
using dos_testing::run_in_dosbox;

constexpr size_t kBytesPerRow = 80;
constexpr size_t kLogoFirstRow = 400;
constexpr size_t kLogoRows = 48;

const char* area_name(size_t area) {
  static const char* const names[] = {"plane 0", "plane 1", "plane 2", "plane 3", "collision map"};
  return names[area];
}

// Where the dumps differ: the count in each area and the first place.
std::string differences(const std::string& native, const std::string& dos) {
  std::ostringstream report;
  for (size_t area = 0; area < 5; ++area) {
    const size_t start = area * host::kDumpPlaneBytes;
    const size_t size = area < 4 ? host::kDumpPlaneBytes : host::kDumpCollisionMapBytes;
    size_t count = 0;
    size_t first = 0;
    for (size_t i = 0; i < size; ++i)
      if (native[start + i] != dos[start + i] && count++ == 0) first = i;
    if (count == 0) continue;
    report << area_name(area) << ": " << count << " bytes differ, first at row " << first / kBytesPerRow
           << " byte " << first % kBytesPerRow << " (native 0x" << std::hex
           << int(static_cast<uint8_t>(native[start + first])) << ", DOS 0x"
           << int(static_cast<uint8_t>(dos[start + first])) << std::dec << ")\n";
  }
  return report.str();
}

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
  EXPECT_TRUE(native == dos) << differences(native, dos);
}

// 3000 frames take a minute in DOSBox: the timer runs in real time there.
INSTANTIATE_TEST_SUITE_P(Frames, PlaneDump, testing::Values(1, 61, 500, 3000),
                         [](const testing::TestParamInfo<int>& case_info) { return "Frame" + std::to_string(case_info.param); });

}  // namespace
