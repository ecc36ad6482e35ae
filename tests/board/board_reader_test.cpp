// The board file's form: each mistake a sysop makes in writing one gets
// one fault at its line and column that says what to do; the rules of the
// intro's data are the bad-board table's (bad_board_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_reader.h"

namespace {

const std::string kGood = R"(board "HARBOUR LIGHTS"
number "(555) 10-203-040"
slogan "THE BRIGHTEST BOARD"
slogan "ON THE COAST"
page hold 4
line "ONLINE ALL DAY"
closing
HARBOUR LIGHTS BBS
end closing
)";

struct Mistake {
  const char* name;
  std::string from, to;  // the first place of `from` in kGood becomes `to`
  std::vector<std::string> faults;  // every line, in order
};

class BoardFileMistake : public testing::TestWithParam<Mistake> {};

TEST_P(BoardFileMistake, GetsItsFaultsAtTheirPlaces) {
  std::string text = kGood;
  const Mistake& mistake = GetParam();
  const size_t at = text.find(mistake.from);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, mistake.from.size(), mistake.to);
  const board::BoardReading reading = board::read_board(text, "my.board");
  EXPECT_EQ(reading.fault_lines(), mistake.faults);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardFileMistake,
    testing::Values(
        Mistake{"UnknownKeyword", "page hold 4", "pages hold 4",
                {"my.board: line 5, column 1: 'pages' is not a keyword of a board file (board, logo, number, head, "
                 "slogan, theme, colour, font, page, line, closing, song)"}},
        Mistake{"CapitalKeyword", "slogan \"ON", "SLOGAN \"ON",
                {"my.board: line 4, column 1: keywords are written in lower case: 'slogan', not 'SLOGAN'"}},
        Mistake{"NameWithoutQuotes", "board \"HARBOUR LIGHTS\"", "board HARBOUR",
                {"my.board: line 1, column 7: board needs the board's name in double quotes, like board \"HARBOUR "
                 "LIGHTS\""}},
        Mistake{"LowerCaseLetters", "ONLINE ALL DAY", "Online",
                {"my.board: line 6, column 8: 'n' is lower case: the font draws capitals, write 'N'",
                 "my.board: line 6, column 9: 'l' is lower case: the font draws capitals, write 'L'",
                 "my.board: line 6, column 10: 'i' is lower case: the font draws capitals, write 'I'",
                 "my.board: line 6, column 11: 'n' is lower case: the font draws capitals, write 'N'",
                 "my.board: line 6, column 12: 'e' is lower case: the font draws capitals, write 'E'"}},
        Mistake{"AccentCountsAsOneColumn", "ONLINE ALL DAY", "\xC3\x89T\xC3\x89 #",
                {"my.board: line 6, column 7: '\xC3\x89' is not in the font, which draws A-Z, 0-9, blanks and ! / - "
                 "( ) : .",
                 "my.board: line 6, column 9: '\xC3\x89' is not in the font, which draws A-Z, 0-9, blanks and ! / - "
                 "( ) : .",
                 "my.board: line 6, column 11: '#' is not in the font, which draws A-Z, 0-9, blanks and ! / - ( ) : ."}},
        Mistake{"DirectiveInTheName", "\"HARBOUR LIGHTS\"", "\"HARBOUR{wait 2}\"",
                {"my.board: line 1, column 15: the board's name takes no {wait} or {rule}"}},
        Mistake{"SecondBoardLine", "number", "board \"X\"\nnumber",
                {"my.board: line 2, column 1: a second 'board' line: the first is on line 1"}},
        Mistake{"ThirdSlogan", "page hold", "slogan \"AGAIN\"\npage hold",
                {"my.board: line 5, column 1: a third slogan line: the head has two (the first on line 3)"}},
        Mistake{"LineBeforeAnyPage", "page hold 4\n", "",
                {"my.board: line 5, column 1: a line belongs to a page: write a line 'page hold 4' above it"}},
        Mistake{"SeventhLine", "line \"ONLINE ALL DAY\"",
                "line \"A\"\nline \"B\"\nline \"C\"\nline \"D\"\nline \"E\"\nline \"F\"\nline \"G\"",
                {"my.board: line 12, column 1: a seventh line on this page: a page has at most 6 lines"}},
        Mistake{"HoldOffItsSteps", "hold 4", "hold 1.1",
                {"my.board: line 5, column 11: a hold of 1.1 s: holds come in steps of 0.4 s, from 0 to 12.4 s"}},
        Mistake{"PlaceWithoutComma", "\"ONLINE ALL DAY\"", "\"ONLINE ALL DAY\" at 10 165",
                {"my.board: line 6, column 26: 'at' takes a place x,y in pixels, like at 10,165, not '10165'"}},
        Mistake{"UnknownTheme", "page hold", "theme sunset\npage hold",
                {"my.board: line 5, column 7: 'sunset' is not a theme: harbour, amber, ice or neon"}},
        Mistake{"ColourTwice", "page hold", "colour 3 1 2 3\ncolour 3 4 5 6\npage hold",
                {"my.board: line 6, column 8: colour 3 is given twice: first on line 5"}},
        Mistake{"UnendedClosing", "end closing\n", "",
                {"my.board: line 7, column 1: the closing text has no line 'end closing' after it"}},
        Mistake{"TabInTheClosingText", "HARBOUR LIGHTS BBS", "HARBOUR\tLIGHTS",
                {"my.board: line 8, column 8: a tab: the closing text takes blanks (the DOS console shows code page "
                 "437: box drawing, accents and its other characters)"}},
        Mistake{"DollarInTheClosingText", "LIGHTS BBS", "LIGHTS $5",
                {"my.board: line 8, column 16: '$' ends the text DOS prints, so the closing text cannot hold it"}},
        Mistake{"TooManyClosingLines", "end closing", std::string(23, '\n') + "end closing",
                {"my.board: line 31: a 24th line of the closing text: it has at most 23 (with the error line and the "
                 "DOS prompt they fill the 25 lines of the screen)"}},
        Mistake{"HeadInTheBand", "slogan \"THE", "head at 0,200\nslogan \"THE",
                {"my.board: line 1, column 7: the name and number: the head must stay out of rows 160 to 349, not "
                 "200 to 223: each page clears that band"}},
        Mistake{"NothingToType", "page hold 4\nline \"ONLINE ALL DAY\"", "page hold 0\nline \"   \"",
                {"my.board: line 5, column 1: the pages type nothing and hold for 0 s, so the typewriter would never "
                 "end a step: give a line a character or a page a hold"}},
        Mistake{"MissingFields", "number \"(555) 10-203-040\"\nslogan \"THE BRIGHTEST BOARD\"\n", "",
                {"my.board: the board has no telephone number: add a line number \"(555) 12-345-600\"",
                 "my.board: line 2, column 1: the head has two slogan lines, this board 1: write two lines slogan "
                 "\"...\""}}),
    [](const testing::TestParamInfo<Mistake>& param) { return std::string(param.param.name); });

TEST(BoardFile, ListsTheFirstFiftyFaultsAndCountsTheRest) {
  std::string text = kGood;
  text.replace(text.find("ONLINE ALL DAY"), 14, std::string(70, '%'));
  const board::BoardReading reading = board::read_board(text, "my.board");
  ASSERT_EQ(reading.faults.size(), 70u);
  const std::vector<std::string> lines = reading.fault_lines();
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[49].rfind("my.board: line 6, column 56: '%'", 0), 0u) << lines[49];
  EXPECT_EQ(lines[50], "my.board: and 20 more faults");
}

}  // namespace
