// The boards that docs/board-file.md shows are boards: a sysop who copies
// one gets no fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_reader.h"
#include "program_run.h"

namespace {

TEST(BoardDocs, EveryBoardItShowsReadsWithoutAFault) {
  const std::string page = board_testing::file_text(std::string(SOURCE_DIR) + "/docs/board-file.md");
  std::vector<std::string> boards;
  for (size_t open = page.find("```\n"); open != std::string::npos; open = page.find("```\n", open)) {
    const size_t start = open + 4;
    const size_t close = page.find("```\n", start);
    ASSERT_NE(close, std::string::npos);
    const std::string block = page.substr(start, close - start);
    if (block.find("\nboard \"") != std::string::npos || block.rfind("board \"", 0) == 0) boards.push_back(block);
    open = close + 4;
  }
  ASSERT_EQ(boards.size(), 2u) << "the first board and the complete example";
  for (const std::string& text : boards) {
    const board::BoardReading reading = board::read_board(text, "docs");
    EXPECT_TRUE(reading.ok()) << reading.fault_lines().front() << "\n" << text;
  }
}

}  // namespace
