/*
 * Checks the packer that turns a text of one error line and 23 closing lines into the code page
 * 437 bytes DOS prints. The source comes from the built-in board, so the board reader, the step to
 * the packer's form and the packer are tested as one chain. For the layout, the packed bytes are
 * taken apart into lines again. For the faults, the good source is split into lines, damaged in
 * one place, joined and packed, and the error's text must name the line and the rule.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/board_reader.h"
#include "builtin_check.h"
#include "console_text_packer.h"
#include "cp437.h"
#include "pack_output.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The built-in board's closing text in the packer's form.
std::string real_source() {
  return builtin_board::console_source(board::read_board(board::builtin_board_text()).board);
}

std::string as_text(const Bytes& bytes, size_t from, size_t count) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                     bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Reads the closing text back the way DOS shows it: a break is LF CR, a
// blank line a lone LF, the text ends with LF CR '$'.
std::vector<std::string> closing_lines(const Bytes& closing) {
  std::string text(closing.begin(), closing.end());
  EXPECT_EQ(text.substr(text.size() - 3), "\n\r$");
  // The ending goes before the split, or its LF would count as one more line.
  text.resize(text.size() - 3);
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    // Splitting at LF alone leaves the CR of a break at the head of the next line. "A", LF, LF,
    // CR, "B" splits into "A", an empty line and CR "B", which then loses its CR.
    const size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The first line has no break before it and a blank line has no CR, so neither is checked for
    // one.
    if (!lines.empty() && !line.empty()) {
      EXPECT_EQ(line[0], '\r') << "line " << lines.size() + 1;
      line.erase(0, 1);
    }
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST(ConsoleText, RealDataPacksToTheErrorLineAndTheClosingText) {
  const Bytes bytes = console_text::pack_bytes(real_source());
  // The error line is 46 characters with LF CR after them, which makes 48 bytes; the closing text
  // begins right behind it.
  ASSERT_EQ(bytes.size(), 48u + 1441u);
  EXPECT_EQ(as_text(bytes, 0, 48), "This intro requires 196Kb free and a VGA card.\n\r");
  EXPECT_EQ(bytes.back(), '$');
  // DOS ends a printed string at the first '$', so one before the last byte would cut the closing
  // text short.
  for (size_t i = 0; i + 1 < bytes.size(); ++i) EXPECT_NE(bytes[i], '$') << "byte " << i;
}

TEST(ConsoleText, RealClosingTextHasTheTwentyThreeLinesOfTheLayout) {
  const Bytes bytes = console_text::pack_bytes(real_source());
  const std::vector<std::string> lines = closing_lines(Bytes(bytes.begin() + 48, bytes.end()));
  // These lengths add up to 1396. With 20 breaks of two bytes, the lone LF of each of the two
  // blank lines and the three bytes of the ending, that gives the 1441 bytes of the test above:
  // 1396 + 40 + 2 + 3.
  const std::vector<size_t> lengths = {73, 73, 0,  60, 0,  72, 57, 72, 57, 72, 72, 72,
                                       70, 68, 67, 70, 68, 59, 53, 59, 72, 58, 72};
  ASSERT_EQ(lines.size(), lengths.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), lengths[i]) << "line " << i + 1;
  EXPECT_EQ(lines[0], "To hear this intro's music you must use an OPL2 (AdLib, SoundBlaster) or ");
  EXPECT_EQ(lines[1], "General Midi (MPU, MegaEm) device. Every sound card supports one of them.");
  EXPECT_EQ(lines[5], std::string(72, '\xC4'));
  EXPECT_EQ(lines[20], std::string(72, '\xC4'));
  for (size_t rule : {7u, 9u, 22u}) EXPECT_EQ(lines[rule], std::string(72, '\xCD')) << "line " << rule + 1;
  EXPECT_EQ(lines[8].substr(0, 44), std::string(20, ' ') + "STORMHARBOUR BBS" + std::string(8, ' '));
}

TEST(ConsoleText, Cp437MapsBoxDrawingAndRejectsOtherCharacters) {
  // Two or three UTF-8 bytes become one byte: E2 94 80 gives C4 and C3 A9 gives 82, while plain
  // ASCII stays as it is.
  EXPECT_EQ(console_text::utf8_to_cp437("a\xE2\x94\x80\xE2\x95\x90\xE2\x96\x91\xC3\xA9", "x"),
            (Bytes{'a', 0xC4, 0xCD, 0xB0, 0x82}));
  EXPECT_THROW(console_text::utf8_to_cp437("\xE2\x82\xAC", "x"), pack::Error);  // euro sign
  EXPECT_THROW(console_text::utf8_to_cp437("\xE2\x94", "x"), pack::Error);      // cut short
  EXPECT_THROW(console_text::utf8_to_cp437("a\tb", "x"), pack::Error);
}

// One way to spoil the good source, with a piece of the error message it must bring.
struct BrokenCase {
  const char* name;
  std::function<void(std::vector<std::string>&)> damage;  // on the file's lines
  const char* expected;
};

std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The text must end with LF, as the packer's source does. A last line without one would make end
// npos, and end + 1 would wrap round to 0 and start the loop over.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// File line n + 1 holds closing line n.
std::string& closing(std::vector<std::string>& lines, size_t n) { return lines[n]; }

TEST(ConsoleText, BrokenFilesAreRejectedNamingTheLine) {
  // The length of a line is reported before its contents: a slogan one blank short is answered
  // with "must be 57", not with the rule on its blanks. So the cases aimed at a later rule keep
  // the length, as the shifted slogan does with 21 + 36 = 57. A rule piece is swapped as three
  // bytes for three, which leaves the count of characters alone. Columns in the messages count
  // from 1, so index 10 is column 11.
  const std::vector<BrokenCase> cases = {
      {"a closing line missing", [](auto& l) { l.erase(l.begin() + 3); }, "not 23 lines"},
      {"error line reworded", [](auto& l) { l[0][5] = 'I'; }, "error line: must read exactly"},
      {"line 1 without its blank", [](auto& l) { closing(l, 1).pop_back(); },
       "closing line 1: must be 73 characters long, not 72"},
      {"line 2 reworded", [](auto& l) { closing(l, 2)[0] = 'g'; }, "closing line 2: must read exactly"},
      {"line 3 not blank", [](auto& l) { closing(l, 3) = "x"; }, "closing line 3: must be 0"},
      {"line 4 too long", [](auto& l) { closing(l, 4) += "!"; }, "closing line 4: must be 60"},
      {"single rule with a double piece",
       [](auto& l) { closing(l, 6).replace(0, 3, "\xE2\x95\x90"); }, "closing line 6: must be a single rule"},
      {"double rule made single",
       [](auto& l) { closing(l, 23).replace(3, 3, "\xE2\x94\x80"); }, "closing line 23: must be a double rule"},
      {"slogan one blank short", [](auto& l) { closing(l, 7).erase(0, 1); }, "closing line 7: must be 57"},
      {"slogan shifted right", [](auto& l) { closing(l, 7) = std::string(21, ' ') + std::string(36, 'X'); },
       "closing line 7: must begin with exactly 20 blanks"},
      {"board name misspelt", [](auto& l) { closing(l, 9)[25] = 'N'; }, "closing line 9: must be 20 blanks"},
      {"telephone number with a letter", [](auto& l) { closing(l, 9).back() = 'X'; },
       "closing line 9: the telephone number"},
      {"dollar in the closing text", [](auto& l) { closing(l, 12)[10] = '$'; }, "closing line 12, column 11"},
      {"distribution line indented by 3",
       [](auto& l) { closing(l, 13) = "   " + closing(l, 13).substr(2, 67); },
       "closing line 13: must begin with exactly 2 blanks"},
      {"indented line with trailing blank",
       [](auto& l) { closing(l, 15) = closing(l, 15).substr(1) + " "; }, "closing line 15: must begin with 5"},
      {"magazine without quotes",
       [](auto& l) { auto& s = closing(l, 19); for (char& c : s) if (c == '"') c = '\''; },
       "closing line 19: must hold the magazine's name"},
      {"character outside code page 437",
       [](auto& l) { closing(l, 20).replace(25, 1, "\xE2\x82\xAC"); },
       "closing line 20, column 26: character U+20AC is not in code page 437"},
      {"a tab", [](auto& l) { closing(l, 22)[0] = '\t'; }, "closing line 22, column 1: character U+0009"},
  };
  const std::vector<std::string> good = split(real_source());
  for (const BrokenCase& c : cases) {
    std::vector<std::string> lines = good;
    c.damage(lines);
    try {
      console_text::pack_bytes(join(lines));
      // Reached only when the packer took the damaged text; without this line such a case would
      // pass unseen.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const pack::Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
          << c.name << ": " << error.what();
    }
  }
}

TEST(ConsoleText, FileWithoutFinalLineBreakIsRejected) {
  std::string source = real_source();
  // Takes off the last LF alone, so the lines themselves are still whole and the missing break is
  // what must be refused.
  source.pop_back();
  EXPECT_THROW(console_text::pack_bytes(source), pack::Error);
}

}  // namespace
