/*
 * Checks the intro's page script as it is derived from the built-in board. The board's text is
 * read, turned into a list of items with the built-in glyph widths, and then inspected item by
 * item, measured in screen columns or packed to bytes. A second path takes the board's text again,
 * makes one edit and collects what the board reader or the layout check says about it. Tests share
 * no state, so one may change its script freely. Item numbers start at 1, as in the error
 * messages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/block_encoder.h"
#include "board/board_reader.h"
#include "board/layout.h"
#include "builtin_check.h"
#include "data/font.h"
#include "pack_output.h"
#include "page_script_packer.h"
#include "script_checks.h"
#include "script_text.h"
#include "typewriter_cursor.h"

namespace {

using page_script::Item;
using page_script::ItemKind;
using page_script::Script;

board::Board builtin_board() { return board::read_board(board::builtin_board_text()).board; }

Script real_script() { return board::board_script(builtin_board(), kBuiltinGlyphWidths); }

// Item n sits at index n - 1. at() throws for a number outside the list, since 0 or less turns
// into a huge size_t.
const Item& item(const Script& script, int number) { return script.items.at(static_cast<size_t>(number - 1)); }

std::string words(const Item& i) {  // the item's characters without its waits
  std::string out;
  // A wait shows up as '~' in the readable form and is dropped here; blanks stay.
  for (char c : page_script::readable(i.text))
    if (c != '~') out += c;
  return out;
}

// Lets numbers be compared whatever stands between their digits: "86:21/9" gives "86219".
std::string digits_of(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

// Keeps the first blank of each run, so "CORALNET   86:21/9" becomes "CORALNET 86:21/9".
std::string collapse_blanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

// Reads a little-endian word: the bytes 0x19 0x00 give 25. The shift binds tighter than the |. The
// caller must make sure that at + 1 lies inside the vector.
uint16_t word_at(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

TEST(PageScript, RealDataPacksToTheFixedSizeAndLoopPoint) {
  const page_script::PackedScript packed = page_script::encode(real_script());
  // Must be an ASSERT: the checks below index up to byte 1143.
  ASSERT_EQ(packed.bytes.size(), 1144u);
  EXPECT_EQ(packed.loop_point, 531u);
  // Item 1 at (25, 115) opening with a wait of 3; page 1's first line at (10, 165).
  EXPECT_EQ(word_at(packed.bytes, 0), 25);
  EXPECT_EQ(word_at(packed.bytes, 2), 115);
  EXPECT_EQ(packed.bytes[4], 3);
  EXPECT_EQ(word_at(packed.bytes, 531), 10);
  EXPECT_EQ(word_at(packed.bytes, 533), 165);
  EXPECT_EQ(packed.bytes[530], 0x00);  // end of the slogan's second line
  EXPECT_EQ(packed.bytes[529], 3);      // its closing wait
  // The script ends with a clear marker and the loop marker.
  EXPECT_EQ(word_at(packed.bytes, 1140), 0xFFFE);
  EXPECT_EQ(word_at(packed.bytes, 1142), 0xFFFF);
}

TEST(PageScript, NameAndNumberStartAtColumn27AfterTheOpeningWait) {
  const Script script = real_script();
  const Item& head = item(script, 1);
  ASSERT_EQ(head.x, 25);
  // An opening wait moves the cursor by 2 columns, so a text placed at x 25 has its first dot at
  // column 27.
  const page_script::TextExtent extent = page_script::measure_text(head.x, head.text);
  EXPECT_TRUE(extent.drawn);
  EXPECT_EQ(extent.first_column, 27);
  EXPECT_LE(extent.last_column, 639);
}

// Hyphens are 4 columns wide and stand 6 apart, so n of them span 6n - 2 columns. 107 hyphens fill
// columns 0 to 639, and 37 span 220 columns, 203 to 422.
TEST(PageScript, RulesEndWhereTheyShould) {
  const Script script = real_script();
  for (int number : {2, 3, 4, 5}) {
    const page_script::TextExtent extent = page_script::measure_text(0, item(script, number).text);
    EXPECT_EQ(extent.first_column, 0) << "item " << number;
    EXPECT_EQ(extent.last_column, 639) << "item " << number;
  }
  for (int number : {32, 34}) {
    const page_script::TextExtent extent =
        page_script::measure_text(item(script, number).x, item(script, number).text);
    EXPECT_EQ(extent.first_column, 203) << "item " << number;
    EXPECT_EQ(extent.last_column, 422) << "item " << number;
  }
}

// In the notes on the cases p is the last column of the glyph before, 23 for an A at 0. The next
// glyph starts at p + 3, each space adds 15, and a wait adds 2 whether it is 3 or 10 long. So A,
// wait, space, B puts B at 23 + 3 + 2 + 15 = 43.
TEST(PageScript, CursorFollowsTheTypewritersSpacing) {
  // A is 24 columns wide, B 19; B's first column shows the spacing.
  struct Case {
    std::vector<uint8_t> text;
    int first, last;
  };
  const std::vector<Case> cases = {
      {{'A', 'B'}, 0, 26 + 18},             // glyph after glyph: p + 3
      {{'A', ' ', 'B'}, 0, 41 + 18},        // a space between: p + 18
      {{'A', ' ', ' ', 'B'}, 0, 56 + 18},   // two spaces: p + 33
      {{'A', 10, 'B'}, 0, 28 + 18},         // a wait between: p + 5
      {{'A', 10, ' ', 'B'}, 0, 43 + 18},    // a wait, then a space
      {{' ', 'B'}, 15, 15 + 18},            // opening space
      {{3, 'B'}, 2, 2 + 18},                // opening wait
      {{0x67}, 0, 3},                       // a hyphen is 4 columns
  };
  for (const Case& c : cases) {
    const page_script::TextExtent extent = page_script::measure_text(0, c.text);
    EXPECT_EQ(extent.first_column, c.first) << page_script::readable(c.text);
    EXPECT_EQ(extent.last_column, c.last) << page_script::readable(c.text);
  }
  // Waits and spaces alone move the cursor but leave no dots.
  EXPECT_FALSE(page_script::measure_text(0, {10}).drawn);
  EXPECT_FALSE(page_script::measure_text(0, {' ', ' '}).drawn);
}

TEST(PageScript, AgreesWithTheClosingText) {
  const Script script = real_script();
  std::vector<std::string> closing = builtin_board().closing;  // closing line n is closing[n]
  closing.insert(closing.begin(), "");
  // 23 lines and the empty entry at index 0. The ASSERT comes before the indexing below, which
  // checks no bounds.
  ASSERT_EQ(closing.size(), 24u);
  EXPECT_EQ(closing[7].substr(20), words(item(script, 6)) + " " + words(item(script, 7)));
  EXPECT_EQ(digits_of(closing[9].substr(44)), digits_of(words(item(script, 1))));
  for (int number : {24, 25, 26, 27})
    EXPECT_NE(closing[11].find(collapse_blanks(words(item(script, number)))), std::string::npos)
        << "item " << number;
  for (int number : {29, 30, 31})
    EXPECT_NE(closing[22].find(words(item(script, number))), std::string::npos) << "item " << number;
  // The groups with their national headquarters here, pages 2 and 3.
  std::string national;
  // Each line keeps a line end, so a name cannot match across two of them.
  for (int line = 14; line <= 17; ++line) national += closing[line] + "\n";
  for (int number : {13, 14, 15, 16, 18, 19, 20, 21}) {
    const std::string group = words(item(script, number));
    // Without the marker the find below gives npos, and substr would take the whole item as the
    // group's name.
    ASSERT_NE(group.find(" - NHQ"), std::string::npos) << "item " << number;
    EXPECT_NE(national.find(group.substr(0, group.find(" - NHQ"))), std::string::npos)
        << "item " << number;
  }
}

// Changes only the first place where `from` occurs. If it is missing, the failure is recorded and
// the source comes back unchanged. EXPECT is used because ASSERT needs a function that returns
// void.
std::string replaced(std::string source, const std::string& from, const std::string& to) {
  const size_t at = source.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) source.replace(at, from.size(), to);
  return source;
}

struct BrokenCase {
  const char* from;  // a piece of the built-in board's file
  const char* to;
  const char* expected;
};

// What the build says of the built-in board after one edit: the first fault
// any board reader finds, or the break with the intro's own layout.
std::string build_verdict(const std::string& text) {
  const board::BoardReading reading = board::read_board(text, "stormharbour.board");
  // Returning here keeps a faulty board away from the encoder and the layout check.
  if (!reading.ok()) return reading.fault_lines().front();
  try {
    builtin_board::check(reading.board, board::encode_block(reading.board).bytes);
  } catch (const pack::Error& error) {
    return error.what();
  }
  return "(accepted)";
}

// The numbers in the messages can be traced. Twenty-five A's stand 26 columns apart, so from x 10
// the last one ends at 10 + 24 * 26 + 23 = 657. A text is 24 rows high, so y 150 reaches row 173
// and y 457 reaches row 480. Byte places count from 1: after the nine letters of GREYWATER a wait
// is byte 10.
TEST(PageScript, BrokenBuiltinBoardsAreRejectedNamingTheItemOrLine) {
  const std::vector<BrokenCase> cases = {
      // Rules of every board, from the board reader.
      {"GLOWMOTH\"", "GLOWJOTH\"", "line 22, column 27: 'J' is a dot in the built-in font"},
      {"31-608-295", "31-608-275", "line 14, column 22: '7' is a dot in the built-in font"},
      {"SALTGLASS\"", "Saltglass\"", "line 21, column 24: 'a' is lower case"},
      {"THE WORLD HQ OF SALTGLASS", "AAAAAAAAAAAAAAAAAAAAAAAAA",
       "line 21, column 6: the line: the text runs to column 657, beyond 639"},
      {"MOSSGATE - NHQ\"", "MOSSGATE - NHQ\" at 10,150",
       "line 38, column 6: the line: a page text must lie in rows 160 to 349, not 150 to 173"},
      {"head at 25,115", "head at 25,140", "the head must stay out of rows 160 to 349, not 140 to 163"},
      {"at 200,165", "at 640,165", "x 640 lies off the screen"},
      {"page hold 4 at 0,0", "page hold 4 at 0,457", "y 457 puts the text below the screen"},
      {"SALTGLASS\"", "SALTGLASS", "line 21, column 6: the text has no closing '\"'"},
      {"{rule 37}", "{wait 32}", "a wait runs from {wait 1} to {wait 31}"},
      {"{rule 37}", "{line 37}", "{line 37} is neither {wait N} nor {rule N}"},
      // The intro's own layout, from the build's check.
      {"(42) 31-608-295", "(42)  31-60-295", "item 1: must read STORMHARBOUR!, two blanks and a number"},
      {"at 200,165", "at 201,165", "item 29: must stand at 200,165, not 201,165"},
      {"BRASS OCTOPUS - NHQ", "BRASS OCTOPUS -NHQ", "item 14: must be 19 text bytes long"},
      {"page hold 4", "page hold 3.6", "item 11: must end with a wait of 10"},
      {"slogan \"IN TOWN!\"", "slogan \"IN TOWN{wait 1}\"", "item 7: a wait at byte 8 where none belongs"},
      {"GREYWATER - NHQ", "GREYWATER{wait 2}- NHQ", "item 13: a wait at byte 10 where none belongs"},
      {"DISTRO SITE OF RUSTBELL\"", "DISTRO SITE OF RUSTBELL\"\nline \"MORE\"", "item 8: must stand at 10,165, not 10,160"},
      {"CORALNET   86:21/9", "CORALNET    6:21/9", "item 24: must be a network's name, 3 blanks"},
      {"CORALNET   86:21/9", "CORALNET   86-21/9", "item 24: \"86-21/9\" is not a node address"},
      {"28800 BAUD", "28800 BPS!", "item 29: the modem speed must end with \" BAUD\""},
      {"{rule 37}", "{rule 36}.", "item 32: a rule holds only hyphens"},
      {"----CALL NOW----", "---CALL NOW!----", "item 33: must read ----CALL NOW----"},
      {"\n# What DOS shows", "\npage hold 4\nline \"MORE\"\n# What DOS shows", "item 37: must be a loop marker, not a text"},
      {"board \"STORMHARBOUR\"", "board \"STORMHARBOUR\"\ntheme amber", "keeps the intro's own font, colours"},
  };
  const std::string good = board::builtin_board_text();
  // The unedited board must pass first, or a verdict below could come from the board itself and
  // not from the edit.
  ASSERT_EQ(build_verdict(good), "(accepted)");
  for (const BrokenCase& c : cases) {
    const std::string verdict = build_verdict(replaced(good, c.from, c.to));
    EXPECT_NE(verdict.find(c.expected), std::string::npos) << c.to << ": " << verdict;
  }
}

TEST(PageScript, CycleThatTypesNothingIsRejected) {
  Script script;
  script.items = {{1, ItemKind::kText, 0, 0, {'A'}},
                  {2, ItemKind::kText, 10, 165, {' ', ' '}},
                  {3, ItemKind::kClear, 0, 0, {}},
                  {4, ItemKind::kLoop, 0, 0, {}}};
  // An index from 0, so 1 means item 2. The 'A' of item 1 lies before the cycle and does not
  // count.
  script.cycle_start = 1;
  try {
    page_script::check_script(script);
    ADD_FAILURE() << "accepted";
  } catch (const pack::Error& error) {
    EXPECT_NE(std::string(error.what()).find("item 2 on: the cycle holds no character or wait"),
              std::string::npos)
        << error.what();
  }
}

TEST(PageScript, BytesOutsideTheFontAreRejected) {
  Script script = real_script();
  // Index 7 is item 8, and 0x30 is the 48 in the message.
  script.items[7].text[3] = 0x30;  // the ASCII digit 0, not the font's 0x5B
  try {
    page_script::check_script(script);
    ADD_FAILURE() << "accepted";
  } catch (const pack::Error& error) {
    EXPECT_NE(std::string(error.what()).find("item 8: byte 48 is not a character"), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(page_script::measure_text(0, {'A', 0x30}).bad_byte, 1u);
}

TEST(PageScript, SizeAndLoopPointAreCheckedAfterEncoding) {
  const Script script = real_script();
  page_script::PackedScript packed = page_script::encode(script);
  EXPECT_NO_THROW(page_script::check_packed(packed));
  // Each copy breaks one thing: first the size, 1143 bytes with the loop point kept, then the loop
  // point at the full size.
  page_script::PackedScript short_script = packed;
  short_script.bytes.pop_back();
  EXPECT_THROW(page_script::check_packed(short_script), pack::Error);
  page_script::PackedScript moved_loop = packed;
  moved_loop.loop_point = 517;
  EXPECT_THROW(page_script::check_packed(moved_loop), pack::Error);
}

}  // namespace
