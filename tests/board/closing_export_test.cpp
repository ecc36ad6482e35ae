// The closing text for a board's login screens: code page 437 with CR LF,
// and an ANSI screen with its SAUCE record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_reader.h"
#include "board/closing_export.h"
#include "program_run.h"

namespace {

// Reads the board from the test data folder, so the counts and sizes below hold for that file as
// it stands.
board::Board kaos_zone() {
  return board::read_board(board_testing::file_text(std::string(SOURCE_DIR) + "/tests/data/boards/kaos_zone.board"))
      .board;
}

std::string as_text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(ClosingExport, TextFileIsCodePage437WithCrLf) {
  const std::string text = as_text(board::closing_text_cp437(kaos_zone()));
  // Line 1: the double box corner, 62 double rules, the other corner.
  EXPECT_EQ(text.substr(0, 66), "\xC9" + std::string(62, '\xCD') + "\xBB\r\n");
  // A \x escape takes in every hex digit that follows it, so the strings here go on with a blank
  // after \xBA, \xC4 and \xFA.
  EXPECT_NE(text.find("\xBA  KAOS ZONE BBS  \xC4  (555)"), std::string::npos);
  EXPECT_NE(text.find("\r\n\r\nThe junkyard"), std::string::npos) << "the blank line";
  EXPECT_NE(text.find("KZ-NET 7:770/17 \xFA JUNKNET"), std::string::npos) << "the middle dot";
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  size_t line_ends = 0;
  // The search goes on two bytes past each pair found, so that one CR LF is counted once; the
  // blank line's own pair is among the six.
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++line_ends;
  EXPECT_EQ(line_ends, 6u);
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "no bare LF";
}

TEST(ClosingExport, AnsiScreenClearsInDosGreyAndEndsWithItsSauce) {
  const board::Board board = kaos_zone();
  const std::string ansi = as_text(board::closing_text_ansi(board, "19960412"));
  const std::string text = as_text(board::closing_text_cp437(board));
  const std::string start = "\x1B[0;37;40m\x1B[2J";
  // 14 bytes of escape codes, the text, one end-of-file byte and 128 bytes of SAUCE. An ASSERT,
  // because the reads below take their places from this size.
  ASSERT_EQ(ansi.size(), start.size() + text.size() + 1 + 128);
  EXPECT_EQ(ansi.substr(0, start.size()), start);
  EXPECT_EQ(ansi.substr(start.size(), text.size()), text);
  EXPECT_EQ(ansi[start.size() + text.size()], '\x1A');  // the end of the file for a viewer
  const std::string sauce = ansi.substr(ansi.size() - 128);
  EXPECT_EQ(sauce.substr(0, 7), "SAUCE00");
  EXPECT_EQ(sauce.substr(7, 35), "KAOS ZONE BBS" + std::string(22, ' '));
  EXPECT_EQ(sauce.substr(82, 8), "19960412");
  // Reads a number stored low byte first: the bytes 50 00 (hex) give 80. The cast to uint8_t comes
  // first, since a plain char may be signed and a byte from 80h up would then fill the higher bits
  // with ones.
  const auto word = [&](size_t at, size_t bytes) {
    uint32_t value = 0;
    for (size_t i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(sauce[at + i])) << (8 * i);
    return value;
  };
  // The count takes in the escape codes and the text but stops before the 1Ah byte.
  EXPECT_EQ(word(90, 4), start.size() + text.size()) << "the file's size before the SAUCE";
  EXPECT_EQ(sauce[94], 1);       // character data
  EXPECT_EQ(sauce[95], 1);       // ANSi
  EXPECT_EQ(word(96, 2), 80u);   // columns
  EXPECT_EQ(word(98, 2), 6u);    // lines
  EXPECT_EQ(sauce.substr(106, 7), "IBM VGA");
}

}  // namespace
