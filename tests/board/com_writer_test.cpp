// The DOS program for a board: the built program's block replaced, and a
// program the writer cannot trust refused with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "board/block_encoder.h"
#include "board/board_reader.h"
#include "board/com_writer.h"
#include "data/board_block.h"
#include "program_run.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Gives no bytes when the build has no DOS program; the tests take that as the sign to skip.
Bytes built_program() {
  const std::string path = board_testing::dos_program_path("STORMHBR");
  const std::string text = path.empty() ? "" : board_testing::file_text(path);
  return Bytes(text.begin(), text.end());
}

Bytes block_of(const std::string& file) {
  const auto reading = board::read_board(board_testing::file_text(file));
  EXPECT_TRUE(reading.ok());
  return board::encode_block(reading.board).bytes;
}

// Finds the block by the 16 bytes of its magic. Without a match std::search returns the end, so
// the result is then the program's size, which is no place in it.
size_t block_offset(const Bytes& program) {
  const auto* magic = reinterpret_cast<const uint8_t*>(kBoardMagic);
  return static_cast<size_t>(std::search(program.begin(), program.end(), magic, magic + 16) - program.begin());
}

TEST(ComWriter, PutsTheBoardsBlockInPlaceOfTheBuiltOne) {
  const Bytes program = built_program();
  if (program.empty()) GTEST_SKIP() << "this build has no DOS program";
  const Bytes block = block_of(std::string(SOURCE_DIR) + "/tests/data/boards/kaos_zone.board");
  const board::ComWriting com = board::make_com(program, block);
  ASSERT_TRUE(com.ok()) << com.fault;
  ASSERT_EQ(com.bytes.size(), program.size());
  const size_t at = block_offset(program);
  ASSERT_LT(at, program.size());
  EXPECT_TRUE(std::equal(block.begin(), block.end(), com.bytes.begin() + static_cast<std::ptrdiff_t>(at)));
  // Everything else, the code and the footprint at the end included, as built.
  EXPECT_TRUE(std::equal(program.begin(), program.begin() + static_cast<std::ptrdiff_t>(at), com.bytes.begin()));
  // The new block takes up exactly the bytes of the built one, so the tail starts at the same
  // offset in both programs.
  const size_t after = at + block.size();
  EXPECT_TRUE(std::equal(program.begin() + static_cast<std::ptrdiff_t>(after), program.end(),
                         com.bytes.begin() + static_cast<std::ptrdiff_t>(after)));
  // The footprint is the last 12 bytes: eight letters, then four more bytes. It is read from the
  // built program, and the comparison above carries it over to the new one.
  EXPECT_EQ(std::string(program.end() - 12, program.end() - 4), "SHBRFOOT");
}

TEST(ComWriter, RefusesAProgramItCannotTrust) {
  const Bytes program = built_program();
  if (program.empty()) GTEST_SKIP() << "this build has no DOS program";
  const Bytes block = block_of(std::string(SOURCE_DIR) + "/src/data/board/stormharbour.board");
  const size_t at = block_offset(program);
  struct Case {
    const char* name;
    std::function<void(Bytes&, Bytes&)> damage;  // program, block
    const char* fault;
  };
  // Each damage aims at one check. 'two blocks' copies the 16 magic bytes over bytes 8 to 23,
  // which leaves the program's size as it was; 'another version' changes the byte right after the
  // magic, so the block is still found.
  const std::vector<Case> cases = {
      {"no block", [&](Bytes& p, Bytes&) { p[at] = 'X'; }, "holds no board block"},
      {"two blocks", [&](Bytes& p, Bytes&) { std::copy(p.begin() + at, p.begin() + at + 16, p.begin() + 8); },
       "holds 2 board blocks"},
      {"another version", [&](Bytes& p, Bytes&) { p[at + 16] = 2; }, "is version 2 of 28,584 bytes"},
      {"no footprint", [&](Bytes& p, Bytes&) { p[p.size() - 12] = 'X'; }, "does not end with its footprint"},
      {"variables over the stack",
       [&](Bytes& p, Bytes&) {
         // Low byte first: 00 F8 is F800h. From there to the segment's end at 10000h are 800h
         // bytes, 2 KB, so 4 KB of stack cannot fit.
         p[p.size() - 4] = 0x00;
         p[p.size() - 3] = 0xF8;  // the variables end at F800h: 4 KB of stack no longer fit
       },
       "would not fit its 64 KB segment: code and data end at"},
      {"a block of another size", [&](Bytes&, Bytes& b) { b.pop_back(); }, "not one of this stormharbour's"},
  };
  for (const Case& c : cases) {
    // Fresh copies for each case, so that the damage of one does not reach the next.
    Bytes p = program, b = block;
    c.damage(p, b);
    const board::ComWriting com = board::make_com(p, b);
    EXPECT_FALSE(com.ok()) << c.name;
    EXPECT_TRUE(com.bytes.empty()) << c.name;
    EXPECT_NE(com.fault.find(c.fault), std::string::npos) << c.name << ": " << com.fault;
  }
}

}  // namespace
