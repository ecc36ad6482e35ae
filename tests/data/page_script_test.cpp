#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pack_output.h"
#include "page_script_packer.h"
#include "script_checks.h"
#include "script_text.h"
#include "typewriter_cursor.h"

namespace {

using page_script::Item;
using page_script::ItemKind;
using page_script::Script;

std::string real_source() {
  return pack::read_file(std::string(SOURCE_DIR) + "/src/data/page_script/page_script.txt");
}

std::vector<std::string> closing_lines() {  // the console text's file, line 1 is the error line
  const std::string text =
      pack::read_file(std::string(SOURCE_DIR) + "/src/data/console_text/console_text.txt");
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

const Item& item(const Script& script, int number) { return script.items.at(static_cast<size_t>(number - 1)); }

std::string words(const Item& i) {  // the item's characters without its waits
  std::string out;
  for (char c : page_script::readable(i.text))
    if (c != '~') out += c;
  return out;
}

std::string digits_of(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

std::string collapse_blanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

uint16_t word_at(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

TEST(PageScript, RealDataPacksToTheFixedSizeAndLoopPoint) {
  const page_script::PackedScript packed = page_script::pack_script(real_source());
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
  const Script script = page_script::read_script(real_source());
  const Item& head = item(script, 1);
  ASSERT_EQ(head.x, 25);
  const page_script::TextExtent extent = page_script::measure_text(head.x, head.text);
  EXPECT_TRUE(extent.drawn);
  EXPECT_EQ(extent.first_column, 27);
  EXPECT_LE(extent.last_column, 639);
}

TEST(PageScript, RulesEndWhereTheyShould) {
  const Script script = page_script::read_script(real_source());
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
  EXPECT_FALSE(page_script::measure_text(0, {10}).drawn);
  EXPECT_FALSE(page_script::measure_text(0, {' ', ' '}).drawn);
}

TEST(PageScript, AgreesWithTheClosingText) {
  const Script script = page_script::read_script(real_source());
  const std::vector<std::string> closing = closing_lines();  // closing line n is closing[n]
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
  for (int line = 14; line <= 17; ++line) national += closing[line] + "\n";
  for (int number : {13, 14, 15, 16, 18, 19, 20, 21}) {
    const std::string group = words(item(script, number));
    ASSERT_NE(group.find(" - NHQ"), std::string::npos) << "item " << number;
    EXPECT_NE(national.find(group.substr(0, group.find(" - NHQ"))), std::string::npos)
        << "item " << number;
  }
}

std::string replaced(std::string source, const std::string& from, const std::string& to) {
  const size_t at = source.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) source.replace(at, from.size(), to);
  return source;
}

struct BrokenCase {
  const char* from;  // a piece of the real file
  const char* to;
  const char* expected;
};

TEST(PageScript, BrokenScriptsAreRejectedNamingTheItem) {
  const std::vector<BrokenCase> cases = {
      {"GLOWMOTH\"", "GLOWJOTH\"", "item 9: 'J' has no drawn shape"},
      {"31-608-295", "31-608-275", "item 1: '7' has no drawn shape"},
      {"(42) 31-608-295", "(42)  31-60-295", "item 1: must read STORMHARBOUR!, two blanks and a number"},
      {"SALTGLASS\"", "Saltglass\"", "item 8: 'a' is not in the font"},
      {"THE WORLD HQ OF SALTGLASS", "AAAAAAAAAAAAAAAAAAAAAAAAA", "item 8: the text runs to column 657, beyond 639"},
      {"18  at 10,160", "18  at 10,150", "item 18: a page text must lie in rows 160 to 349, not 150 to 173"},
      {" 5  at 0,350", " 5  at 0,340", "item 5: the head must stay out of rows 160 to 349"},
      {"29  at 200,165", "29  at 640,165", "item 29: x 640 lies off the screen"},
      {"35  at 0,0", "35  at 0,457", "item 35: y 457 puts the glyph boxes below the screen"},
      {"29  at 200,165", "29  at 201,165", "item 29: must stand at 200,165, not 201,165"},
      {"BRASS OCTOPUS - NHQ", "BRASS OCTOPUS -NHQ", "item 14: must be 19 text bytes long"},
      {"RUSTBELL{wait 10}", "RUSTBELLS", "item 11: must end with a wait of 10"},
      {"IN TOWN!{wait 3}", "IN TOWN!{wait 4}", "item 7: must end with a wait of 3"},
      {"GREYWATER - NHQ", "GREYWATER{wait 2}- NHQ", "item 13: a wait at byte 10 where none belongs"},
      {"12  clear", "12  at 10,165 \"{wait 1}\"", "item 12: must be a clear marker, not a text"},
      {"12  clear", "13  clear", "item 12: the line is numbered \"13\""},
      {"CORALNET   86:21/9", "CORALNET    6:21/9", "item 24: must be a network's name, 3 blanks"},
      {"CORALNET   86:21/9", "CORALNET   86-21/9", "item 24: \"86-21/9\" is not a node address"},
      {"28800 BAUD", "28800 BPS!", "item 29: the modem speed must end with \" BAUD\""},
      {"32  at 203,285  \"{rule 37}\"", "32  at 203,285  \"{rule 36}.\"", "item 32: a rule holds only hyphens"},
      {"----CALL NOW----", "---CALL NOW!----", "item 33: must read ----CALL NOW----"},
      {"SHOAL        45:310/6\"", "SHOAL        45:310/6", "item 26: the text must stand between double quotes"},
      {"{wait 10}\"\n36", "{wait 32}\"\n36", "item 35: a wait runs from 1 to 31"},
      {"{rule 37}", "{line 37}", "item 32: {line 37} is neither"},
      {"37  loop", "37  loop\n38  clear", "the script has 38 items, not 37"},
      {"\ncycle\n", "\n", "the cycle mark is missing"},
  };
  const std::string good = real_source();
  for (const BrokenCase& c : cases) {
    try {
      page_script::pack_script(replaced(good, c.from, c.to));
      ADD_FAILURE() << c.to << ": accepted";
    } catch (const pack::Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
          << c.to << ": " << error.what();
    }
  }
}

TEST(PageScript, CycleThatTypesNothingIsRejected) {
  const std::string source =
      "1 at 0,0 \"A\"\n"
      "cycle\n"
      "2 at 10,165 \"  \"\n"
      "3 clear\n"
      "4 loop\n";
  try {
    page_script::check_script(page_script::read_script(source));
    ADD_FAILURE() << "accepted";
  } catch (const pack::Error& error) {
    EXPECT_NE(std::string(error.what()).find("item 2 on: the cycle holds no character or wait"),
              std::string::npos)
        << error.what();
  }
}

TEST(PageScript, BytesOutsideTheFontAreRejected) {
  Script script = page_script::read_script(real_source());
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
  const Script script = page_script::read_script(real_source());
  page_script::PackedScript packed = page_script::encode(script);
  EXPECT_NO_THROW(page_script::check_packed(packed));
  page_script::PackedScript short_script = packed;
  short_script.bytes.pop_back();
  EXPECT_THROW(page_script::check_packed(short_script), pack::Error);
  page_script::PackedScript moved_loop = packed;
  moved_loop.loop_point = 517;
  EXPECT_THROW(page_script::check_packed(moved_loop), pack::Error);
}

}  // namespace
