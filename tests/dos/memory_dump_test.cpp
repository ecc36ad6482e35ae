// The headless program's --dump-memory: the layout the DOS test build
// writes too, checked on what the first frame is known to leave.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "dos/dosbox_session.h"
#include "host/native/memory_dump.h"

namespace {

constexpr size_t kBytesPerRow = 80;

std::string run_headless(const std::string& arguments, int& exit_code) {
  const auto dir = std::filesystem::temp_directory_path();
  const std::string err = (dir / ("stormharbour_dump_err_" + std::to_string(getpid()))).string();
  const int status = std::system((std::string(STORMHARBOUR_BINARY) + " --headless " + arguments + " >/dev/null 2>" + err).c_str());
  exit_code = WEXITSTATUS(status);
  const std::string text = dos_testing::slurp(err);
  std::filesystem::remove(err);
  return text;
}

uint8_t at(const std::string& dump, size_t area, size_t row, size_t byte) {
  return static_cast<uint8_t>(dump[area * host::kDumpPlaneBytes + row * kBytesPerRow + byte]);
}

TEST(MemoryDump, HoldsTheFirstFramesGrainInPlaneThreeAndInTheMapAndTheFloor) {
  const auto file = std::filesystem::temp_directory_path() / ("stormharbour_dump_" + std::to_string(getpid()));
  int exit_code = -1;
  EXPECT_EQ(run_headless("--frames 1 --dump-memory " + file.string(), exit_code), "");
  ASSERT_EQ(exit_code, 0);
  const std::string dump = dos_testing::slurp(file);
  std::filesystem::remove(file);
  ASSERT_EQ(dump.size(), host::kMemoryDumpBytes);

  // The first sand step draws slot 0's grain at x = 0 on row 4, plane 3 only.
  constexpr size_t kMap = 4;
  EXPECT_EQ(at(dump, 3, 4, 0), 0x80);
  EXPECT_EQ(at(dump, kMap, 4, 0), 0x80);
  for (size_t plane = 0; plane < 3; ++plane) EXPECT_EQ(at(dump, plane, 4, 0), 0) << "plane " << plane;
  for (size_t row = 0; row < 4; ++row) EXPECT_EQ(at(dump, 3, row, 0), 0) << "row " << row;
  // Rows 480 to 485 of the map are the floor.
  for (size_t row = 480; row < 486; ++row)
    for (size_t byte = 0; byte < kBytesPerRow; ++byte) ASSERT_EQ(at(dump, kMap, row, byte), 0xFF) << row;
}

TEST(MemoryDump, AFileThatCannotBeWrittenIsRefusedWithItsName) {
  int exit_code = -1;
  const std::string err = run_headless("--frames 1 --dump-memory /nonexistent/folder/dump.bin", exit_code);
  // Refused before the run starts.
  EXPECT_EQ(exit_code, 2);
  EXPECT_NE(err.find("/nonexistent/folder/dump.bin: No such file or directory"), std::string::npos) << err;
}

}  // namespace
