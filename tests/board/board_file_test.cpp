// Board files read, checked, written in normal form and encoded: the
// built-in board is the intro's own block, byte for byte, and any board
// survives its normal form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/block_encoder.h"
#include "board/block_source.h"
#include "board/board_reader.h"
#include "board/board_writer.h"
#include "board/layout.h"
#include "board/themes.h"
#include "data/board_block.h"
#include "data/font.h"
#include "pc/emulated/program_image.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes block_of(const std::string& text) {
  const board::BoardReading reading = board::read_board(text, "test.board");
  EXPECT_TRUE(reading.ok()) << (reading.ok() ? "" : reading.fault_lines().front());
  return board::encode_block(reading.board).bytes;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A board of another shape: its own name and logo, the full font, a theme
// and a colour of its own, pages of 1 to 6 lines placed every way.
const char* const kKaosZone = R"(# KAOS ZONE, a board of another shape
board "KAOS ZONE"
logo "KAOSZONE"
number "(555) 12-345-678"
slogan "THE JUNKYARD OF THE NET"
slogan "ZAP IN!" at 300,60
theme ice
colour 8 63 63 40
font full

page hold 2
line "WELCOME TO THE ZONE"

page hold 0.8
line "JAZZ - ZINES - ART" centred
line "KILOBYTES OF JUNK"

page hold 4
line "NODE 1: 28.8K"
line "NODE 2: 14.4K"
line "NODE 3: 9600" at 300,240

page hold 4
line "1"
line "2"
line "3"
line "4"
line "5"
line "6" centred

closing
KAOS ZONE BBS ─ (555) 12-345-678
end closing
)";

TEST(BuiltinBoard, EncodesToTheIntrosOwnBlock) {
  emulated::restore_program_image();  // the load-time image, as every run starts
  const Bytes block = block_of(board::builtin_board_text());
  ASSERT_EQ(block.size(), sizeof(BoardBlock));
  const auto* live = reinterpret_cast<const uint8_t*>(&Board);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), live));
  EXPECT_EQ(std::memcmp(block.data(), "StormHarbourBrd", 16), 0);
  EXPECT_EQ(board::block_song_period(block), 9795);
}

TEST(BuiltinBoard, BlockSourceDefinesTheBoardVariableAsBuilt) {
  const Bytes block = block_of(board::builtin_board_text());
  const std::string source = board::block_source(block, "x.board");
  EXPECT_NE(source.find("PROGRAM_VARIABLE BoardBlock Board = {\n    \"StormHarbourBrd\",\n    1,\n    28584,\n    9795,\n"
                        "    531,\n    {{1, 0, 0}, {1, 2295, 2295}, {1, 3672, 3672}, {1, 6488, 6488}},"),
            std::string::npos)
      << source.substr(0, 400);
  EXPECT_NE(source.find("'\\x24',"), std::string::npos);  // the closing text's '$' in the char array
}

TEST(BoardFile, NormalFormReadsBackToTheSameBlockAndIsStable) {
  for (const std::string& text : {board::builtin_board_text(), std::string(kKaosZone)}) {
    const board::BoardReading reading = board::read_board(text);
    ASSERT_TRUE(reading.ok()) << reading.fault_lines().front();
    const std::string normal = board::write_board(reading.board);
    const board::BoardReading again = board::read_board(normal);
    ASSERT_TRUE(again.ok()) << again.fault_lines().front() << "\n" << normal;
    EXPECT_EQ(board::encode_block(again.board).bytes, board::encode_block(reading.board).bytes) << normal;
    EXPECT_EQ(board::write_board(again.board), normal);
  }
}

TEST(BoardFile, NormalFormWritesPlacesOnlyWhereTheyDifferFromTheDefault) {
  const std::string normal = board::write_board(board::read_board(kKaosZone).board);
  EXPECT_EQ(normal.find("\nlogo "), std::string::npos) << "the logo is the name's default";
  EXPECT_NE(normal.find("\nslogan \"ZAP IN!\" at 300,60\n"), std::string::npos);
  EXPECT_NE(normal.find("\nslogan \"THE JUNKYARD OF THE NET\"\n"), std::string::npos);
  EXPECT_NE(normal.find("\nline \"JAZZ - ZINES - ART\" centred\n"), std::string::npos);
  EXPECT_NE(normal.find("\nline \"NODE 3: 9600\" at 300,240\n"), std::string::npos);
  EXPECT_NE(normal.find("\npage hold 0.8\n"), std::string::npos);
  EXPECT_NE(normal.find("\ntheme ice\ncolour 8 63 63 40\nfont full\n"), std::string::npos);
  EXPECT_EQ(normal.find('#', 1), std::string::npos) << "comments are not kept";
  // An explicit place that is the default one is not written.
  const std::string placed = replaced(kKaosZone, "line \"NODE 1: 28.8K\"", "line \"NODE 1: 28.8K\" at 10,185");
  EXPECT_NE(board::write_board(board::read_board(placed).board).find("\nline \"NODE 1: 28.8K\"\n"), std::string::npos);
}

TEST(BoardFile, LineEndsMarksAndSpellingsDoNotChangeTheBlock) {
  const Bytes plain = block_of(kKaosZone);
  std::string crlf;
  for (const char c : std::string(kKaosZone)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(block_of(crlf), plain);
  EXPECT_EQ(block_of("\xEF\xBB\xBF" + std::string(kKaosZone)), plain);  // a byte order mark
  std::string loose = replaced(kKaosZone, "colour 8 63 63 40", "color   8\t63 63 40   # sand");
  loose = replaced(loose, "at 300,240", "at 300, 240");
  loose = replaced(loose, "centred\nline \"KILOBYTES", "centered\nline \"KILOBYTES");
  EXPECT_EQ(block_of(loose), plain);
}

TEST(BoardFile, AnotherBoardFillsTheBlocksTablesFromItsLines) {
  const Bytes bytes = block_of(kKaosZone);
  ASSERT_EQ(bytes.size(), sizeof(BoardBlock));
  BoardBlock block;
  std::memcpy(&block, bytes.data(), sizeof block);
  EXPECT_STREQ(reinterpret_cast<const char*>(block.logo_text), "KAOSZONE");
  // The full font: J, K, Z and 7 drawn at their own widths; the others as built.
  for (const char c : {'J', 'K', 'Z'}) EXPECT_GT(block.glyph_widths[c - 'A'], 1) << c;
  EXPECT_GT(block.glyph_widths[0x62 - 0x41], 1);
  for (int i = 0; i < kGlyphCount; ++i) {
    if (i != 'J' - 'A' && i != 'K' - 'A' && i != 'Z' - 'A' && i != 0x62 - 0x41) {
      EXPECT_EQ(block.glyph_widths[i], kBuiltinGlyphWidths[i]) << i;
    }
  }
  // The ice theme with its sand made yellow.
  const board::Theme* ice = board::find_theme("ice");
  ASSERT_NE(ice, nullptr);
  for (int k = 0; k < 48; ++k) {
    if (k < 24 || k >= 27) {
      EXPECT_EQ(block.screen_palette[k], ice->rgb[k]) << k;
    }
  }
  EXPECT_EQ(block.screen_palette[24], 63);
  EXPECT_EQ(block.screen_palette[26], 40);
  // Page 1's single line on its default row, centred lines, the explicit place.
  auto word = [&](size_t at) { return block.page_script[at] | block.page_script[at + 1] << 8; };
  const size_t loop = block.page_script_loop_point;
  EXPECT_EQ(word(loop), 10);
  EXPECT_EQ(word(loop + 2), 235);
  // The closing text: error line, then the line in code page 437, LF CR '$'.
  EXPECT_EQ(std::string(block.console_text, 46), "This intro requires 196Kb free and a VGA card.");
  EXPECT_EQ(std::string(block.console_text + 48), "KAOS ZONE BBS \xC4 (555) 12-345-678\n\r$");
  // The intro's song, as the board gives none.
  EXPECT_EQ(block.song_period, 9795);
  EXPECT_EQ(block.track_state[3].position, 6488);
}

TEST(BoardLayout, DefaultRowsLieInTheBandAndSpreadEvenly) {
  for (size_t count = 1; count <= 6; ++count) {
    const std::vector<uint16_t>& rows = board::default_rows(count);
    ASSERT_EQ(rows.size(), count);
    EXPECT_GE(rows.front(), 160);
    EXPECT_LE(rows.back() + 23, 349);
    for (size_t i = 1; i < count; ++i) EXPECT_GE(rows[i] - rows[i - 1], 30) << count << " lines";
  }
  EXPECT_EQ(board::default_rows(4), (std::vector<uint16_t>{165, 205, 245, 285}));
  EXPECT_EQ(board::default_rows(5), (std::vector<uint16_t>{160, 198, 236, 274, 312}));
}

TEST(BoardThemes, EveryThemeKeepsTheColoursRoles) {
  auto light = [](const board::Theme& t, int c) { return t.rgb[c * 3] + t.rgb[c * 3 + 1] + t.rgb[c * 3 + 2]; };
  for (const board::Theme& theme : board::themes()) {
    SCOPED_TRACE(theme.name);
    EXPECT_EQ(light(theme, 0), 0) << "a black background";
    for (int c = 2; c <= 7; ++c) EXPECT_GT(light(theme, c), light(theme, c - 1)) << "text ramp at " << c;
    for (int c = 10; c <= 15; ++c) EXPECT_GT(light(theme, c), light(theme, c - 1)) << "logo ramp at " << c;
    for (int c = 0; c < 16; ++c) EXPECT_LE(light(theme, c), light(theme, 8)) << "the sand is the brightest";
    for (int k = 0; k < 3; ++k) EXPECT_EQ(theme.rgb[15 * 3 + k], theme.rgb[7 * 3 + k]);
    for (const uint8_t v : theme.rgb) EXPECT_LE(v, 63);
  }
  EXPECT_EQ(board::themes().front().rgb[8 * 3], 63);  // harbour: the built-in palette
  EXPECT_EQ(board::themes().front().rgb[9 * 3 + 2], 40);
}

}  // namespace
