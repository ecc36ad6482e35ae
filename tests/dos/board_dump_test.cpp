// A board of another shape on two machines: the DOS test build that dumps
// after frame N, its block replaced by the fixture board's as --make-com
// replaces it, in DOSBox, against the native program run with --board. The
// four planes and the collision map must agree byte for byte, and DOS must
// print the board's closing text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "board/block_encoder.h"
#include "board/board_reader.h"
#include "board/com_writer.h"
#include "data/board_block.h"
#include "dos/dosbox_session.h"
#include "dos/dump_compare.h"
#include "host/native/memory_dump.h"

namespace {

using dos_testing::DosboxRun;
using dos_testing::slurp;

const std::string kFixture = std::string(SOURCE_DIR) + "/tests/data/boards/kaos_zone.board";

std::vector<uint8_t> bytes_of(const std::string& path) {
  const std::string text = slurp(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

class BoardDump : public testing::TestWithParam<int> {};

TEST_P(BoardDump, AnotherBoardIsTheSameFrameNInDosBoxAndNatively) {
  const int frame = GetParam();
  const std::string program = "DUMP" + std::to_string(frame);
  if (const auto why = dos_testing::missing_for({program}); !why.empty()) GTEST_SKIP() << why;

  const board::BoardReading reading = board::read_board(slurp(kFixture), kFixture);
  ASSERT_TRUE(reading.ok()) << reading.fault_lines().front();
  const board::BlockEncoding block = board::encode_block(reading.board);
  ASSERT_TRUE(block.ok());
  const board::ComWriting com = board::make_com(bytes_of(dos_testing::dos_program(program)), block.bytes);
  ASSERT_TRUE(com.ok()) << com.fault;
  const auto folder = std::filesystem::temp_directory_path() /
                      ("stormharbour_board_dump_" + std::to_string(getpid()) + "_" + std::to_string(frame));
  std::filesystem::create_directories(folder);
  const auto patched = folder / ("KZ" + std::to_string(frame) + ".COM");
  std::ofstream(patched, std::ios::binary).write(reinterpret_cast<const char*>(com.bytes.data()),
                                                 static_cast<std::streamsize>(com.bytes.size()));

  DosboxRun run;
  dos_testing::run_in_dosbox(run, {patched.string()});
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.exit_code(1), 0);
  const char* closing = reinterpret_cast<const char*>(block.bytes.data()) + offsetof(BoardBlock, console_text) + 48;
  EXPECT_EQ(run.output(1), std::string(closing, std::strchr(closing, '$')));

  const auto native_file = folder / "NATIVE.BIN";
  const std::string command = std::string(STORMHARBOUR_BINARY) + " --board " + kFixture + " --headless --frames " +
                              std::to_string(frame) + " --dump-memory " + native_file.string() + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string native = slurp(native_file);
  const std::string dos = run.file("DUMP.BIN");
  ASSERT_EQ(native.size(), host::kMemoryDumpBytes);
  ASSERT_EQ(dos.size(), host::kMemoryDumpBytes);
  EXPECT_TRUE(native == dos) << dos_testing::dump_differences(native, dos);
  // The board's own picture, not the built-in one's: its logo is narrower.
  const std::string builtin = folder / "BUILTIN.BIN";
  ASSERT_EQ(std::system((std::string(STORMHARBOUR_BINARY) + " --headless --frames " + std::to_string(frame) +
                         " --dump-memory " + builtin + " >/dev/null")
                            .c_str()),
            0);
  EXPECT_FALSE(slurp(builtin) == native);
  if (!testing::Test::HasFailure()) std::filesystem::remove_all(folder);
}

// Frame 61 has the head's first column; by frame 3000 (a minute, in DOSBox's
// real time) the sand has piled on the logo and the typewriter is on the
// sixth page, past the holds of the others, the one at a place of its own
// among them.
INSTANTIATE_TEST_SUITE_P(Frames, BoardDump, testing::Values(61, 3000),
                         [](const testing::TestParamInfo<int>& case_info) { return "Frame" + std::to_string(case_info.param); });

}  // namespace
