// The table of bad boards (tests/data/boards/bad/): each one, through every
// command that reads a board, gets exactly its fault lines and exit status
// 2, and no output file is created or changed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "program_run.h"

namespace {

namespace fs = std::filesystem;
using board_testing::file_text;
using board_testing::run_stormharbour;

const fs::path kTable = fs::path(SOURCE_DIR) / "tests/data/boards/bad";

// The boards of the table; huge.board is made where it is needed.
std::vector<std::string> table() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kTable))
    if (entry.path().extension() == ".faults") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class BadBoard : public testing::TestWithParam<std::string> {};

TEST_P(BadBoard, GetsItsFaultLinesAndExit2AndNothingIsWritten) {
  const std::string name = GetParam();
  const fs::path outputs = board_testing::scratch_folder("bad_" + name);
  fs::path folder = kTable;
  if (name == "huge") {
    // 100 MB, a size the reader refuses before it reads a byte.
    folder = outputs / "in";
    fs::create_directories(folder);
    const int fd = open((folder / "huge.board").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 100 * 1024 * 1024), 0);
    close(fd);
  }
  const std::string board = name + ".board";
  ASSERT_TRUE(fs::exists(folder / board)) << board;
  const std::string expected = file_text(kTable / (name + ".faults"));
  ASSERT_FALSE(expected.empty());
  // An output that stands there already stays as it was.
  std::ofstream(outputs / "OLD.COM") << "the old program";
  const std::vector<std::vector<std::string>> commands = {
      {"--board", board, "--make-com", (outputs / "X.COM").string()},
      {"--board", board, "--make-com", (outputs / "OLD.COM").string()},
      {"--board", board, "--write-board", (outputs / "W.board").string()},
      {"--board", board, "--headless", "--frames", "5", "--screenshot", (outputs / "S.png").string()},
  };
  for (const auto& arguments : commands) {
    const auto run = run_stormharbour(arguments, folder);
    EXPECT_EQ(run.exit_code, 2) << arguments[2];
    EXPECT_EQ(run.err, expected) << arguments[2];
    EXPECT_EQ(run.out, "") << arguments[2] << ": nothing ran";
  }
  EXPECT_EQ(file_text(outputs / "OLD.COM"), "the old program");
  for (const char* never : {"X.COM", "W.board", "S.png"}) EXPECT_FALSE(fs::exists(outputs / never)) << never;
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(outputs)) ++entries;
  EXPECT_EQ(entries, name == "huge" ? 2u : 1u) << "no temporary is left";
  fs::remove_all(outputs);
}

INSTANTIATE_TEST_SUITE_P(Table, BadBoard, testing::ValuesIn(table()),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

}  // namespace
