/*
 * Tests the packing of a font drawn as text, with a digit for each pixel's shade, into a table
 * that holds the glyphs column by column and two rows to a byte. The width table gives each
 * glyph's place, from which the helpers read shades back out of the packed bytes. Tests on the
 * real font check its size, places and shading and compare it with the table in the program. The
 * rule tests start from a small font that packs without error, change something in it and look at
 * the bytes or at the error's text.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/font.h"
#include "font_packer.h"
#include "pack_output.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string real_font_text() {
  return pack::read_file(std::string(SOURCE_DIR) + "/src/data/font/font.txt");
}

size_t glyph_of(char name) {
  for (size_t i = 0; i < kGlyphCount; ++i) {
    if (font_pack::kGlyphNames[i] == name) return i;
  }
  // An unknown name fails the test but still yields index 0, so that a caller goes on with a valid
  // place.
  ADD_FAILURE() << "no glyph " << name;
  return 0;
}

// Byte place of a glyph's first column, by adding up the widths before it.
size_t start_of(char name) {
  size_t columns = 0;
  // A is 24 columns wide and a column takes 12 bytes, so B starts at 24 * 12 = 288.
  for (size_t i = 0; i < glyph_of(name); ++i) columns += GlyphWidthTable[i];
  return columns * kColumnBytes;
}

// shade[row][column] of a glyph, read back from packed bytes.
std::vector<std::vector<int>> decode(const Bytes& font, char name) {
  const size_t width = GlyphWidthTable[glyph_of(name)];
  std::vector<std::vector<int>> shade(kGlyphRows, std::vector<int>(width, 0));
  for (size_t c = 0; c < width; ++c) {
    for (size_t k = 0; k < kColumnBytes; ++k) {
      const uint8_t byte = font[start_of(name) + c * kColumnBytes + k];
      // Byte k holds row 2k in its upper half and row 2k + 1 in its lower half: 0x45 in byte 2 is
      // shade 4 in row 4 and shade 5 in row 5. The mask drops the top bit of each half, which
      // another test requires to be clear.
      shade[2 * k][c] = (byte >> 4) & 7;
      shade[2 * k + 1][c] = byte & 7;
    }
  }
  return shade;
}

// A small font that keeps every rule: each glyph a one-row bar (shade 5 in
// row 12, row 18 for the full stop), the hyphen its 4 x 4 dot, the four
// dot glyphs their single pixel. A test breaks one thing in it.
struct Fixture {
  // Rows of text for each glyph, in the order of kGlyphNames; an index from glyph_of fits both
  // this and the width table.
  std::array<std::vector<std::string>, kGlyphCount> rows;
  std::vector<std::string> extra_glyphs;  // appended, header included

  Fixture() {
    for (size_t i = 0; i < kGlyphCount; ++i) {
      const char name = font_pack::kGlyphNames[i];
      const std::string empty(GlyphWidthTable[i], '.');
      rows[i].assign(kGlyphRows, empty);
      // The bar spans the whole width because a column without ink is refused.
      const std::string bar(GlyphWidthTable[i], '5');
      if (name == '-') {
        for (size_t r = 10; r <= 13; ++r) rows[i][r] = bar;
      } else if (name == '.') {
        // Row 12 would be refused for the full stop, whose ink must lie in rows 17 to 22.
        rows[i][18] = bar;
      } else if (name == 'J' || name == 'K') {
        // J, K, Z and 7 are one column wide, so a whole row is a single character. Their shade and
        // row are fixed by the packer: 3 in row 12 for J and K, 4 in row 12 for Z, 3 in row 13 for
        // 7.
        rows[i][12] = "3";
      } else if (name == 'Z') {
        rows[i][12] = "4";
      } else if (name == '7') {
        rows[i][13] = "3";
      } else {
        rows[i][12] = bar;
      }
    }
  }

  // Gives a reference into the fixture, so a test changes the font in place before it asks for the
  // text.
  std::string& row(char name, size_t r) { return rows[glyph_of(name)][r]; }
  std::vector<std::string>& glyph(char name) { return rows[glyph_of(name)]; }

  // Writes the glyphs in the order given by name, or in that of kGlyphNames when it is empty; the
  // extra lines come last either way.
  std::string text(const std::vector<char>& order = {}) const {
    std::string out = "# fixture\n";
    for (size_t n = 0; n < kGlyphCount; ++n) {
      const size_t i = order.empty() ? n : glyph_of(order[n]);
      out += std::string("glyph ") + font_pack::kGlyphNames[i] + "\n";
      for (const std::string& r : rows[i]) out += r + "\n";
    }
    for (const std::string& line : extra_glyphs) out += line + "\n";
    return out;
  }
};

// Gives the packer's message, or a text that holds none of the pieces the cases look for, so a
// broken font that packs fails its case.
std::string pack_error(const std::string& text) {
  try {
    font_pack::pack_font(text);
  } catch (const pack::Error& error) {
    return error.what();
  }
  return "(packed without an error)";
}

TEST(FontPack, RealFontPacksToTheFullTableWithGlyphsBackToBack) {
  const Bytes font = font_pack::pack_font(real_font_text());
  // 727 columns of 12 bytes each.
  ASSERT_EQ(font.size(), 8724u);
  EXPECT_EQ(start_of('A'), 0u);
  EXPECT_EQ(start_of('B'), 288u);
  EXPECT_EQ(start_of('C'), 516u);
  EXPECT_EQ(start_of('.'), 8640u);
  // Each glyph's columns sit exactly at its place and nothing lies between.
  const std::vector<font_pack::Glyph> glyphs = font_pack::read_font_text(real_font_text());
  for (const font_pack::Glyph& glyph : glyphs) {
    const Bytes columns = font_pack::pack_glyph(glyph);
    // An ASSERT, because the comparison below would otherwise read past the end of the font.
    ASSERT_LE(start_of(glyph.name) + columns.size(), font.size());
    EXPECT_TRUE(std::equal(columns.begin(), columns.end(),
                           font.begin() + static_cast<std::ptrdiff_t>(start_of(glyph.name))))
        << "glyph " << glyph.name;
  }
  // The full stop is the last glyph: 8640 + 7 * 12 = 8724.
  EXPECT_EQ(start_of('.') + 7 * kColumnBytes, font.size());
}

TEST(FontPack, RealDotGlyphsAreTheirSinglePixel) {
  const Bytes font = font_pack::pack_font(real_font_text());
  // Byte 6 of a column holds rows 12 and 13. 0x30 is shade 3 in row 12, the upper half; 0x03 is
  // shade 3 in row 13, the lower half.
  const struct {
    char name;
    uint8_t byte6;
  } dots[] = {{'J', 0x30}, {'K', 0x30}, {'Z', 0x40}, {'7', 0x03}};
  for (const auto& dot : dots) {
    const Bytes column(font.begin() + static_cast<std::ptrdiff_t>(start_of(dot.name)),
                       font.begin() + static_cast<std::ptrdiff_t>(start_of(dot.name) + 12));
    Bytes expected(12, 0);
    expected[6] = dot.byte6;  // rows 12 and 13
    EXPECT_EQ(column, expected) << "glyph " << dot.name;
  }
}

TEST(FontPack, RealFontKeepsTheBoxAndInksEveryColumn) {
  const Bytes font = font_pack::pack_font(real_font_text());
  // A shade takes three bits of each half, so bits 7 and 3 must be clear.
  for (uint8_t byte : font) ASSERT_EQ(byte & 0x88, 0) << "a bit outside the two shades";
  for (size_t column = 0; column < kFontColumns; ++column) {
    const uint8_t* bytes = &font[column * kColumnBytes];
    // Row 0 is the upper half of a column's first byte and row 23 the lower half of its last; both
    // stay empty in every glyph.
    EXPECT_EQ(bytes[0] >> 4, 0) << "row 0 of column " << column;
    EXPECT_EQ(bytes[11] & 7, 0) << "row 23 of column " << column;
    bool inked = false;
    for (size_t k = 0; k < kColumnBytes; ++k) inked = inked || bytes[k] != 0;
    EXPECT_TRUE(inked) << "column " << column << " has no ink";
  }
  // The hyphen is a solid dot in rows 10 to 13, so a row of them is a dotted rule.
  const auto hyphen = decode(font, '-');
  for (size_t r = 0; r < kGlyphRows; ++r) {
    for (size_t c = 0; c < 4; ++c) EXPECT_EQ(hyphen[r][c] != 0, r >= 10 && r <= 13) << r;
  }
}

// Share of the drawn pixels of rows [first, last] whose shade lies in [low, high].
double share(const Bytes& font, size_t first, size_t last, int low, int high) {
  // Pixels are counted over all glyphs together, so a glyph with more ink weighs more. Shade 0 is
  // transparent and left out of both counts.
  int in = 0, all = 0;
  for (size_t i = 0; i < kGlyphCount; ++i) {
    const auto shade = decode(font, font_pack::kGlyphNames[i]);
    for (size_t r = first; r <= last; ++r) {
      for (int s : shade[r]) {
        if (s == 0) continue;
        ++all;
        in += (s >= low && s <= high) ? 1 : 0;
      }
    }
  }
  // The cast comes before the division, which would otherwise drop the fraction. The rows asked
  // for must hold ink: 0 / 0 gives no number, and the comparisons on it fail.
  return static_cast<double>(in) / all;
}

// The mean is taken over drawn pixels only, so how much of a row is empty does not pull it down.
double mean_shade(const Bytes& font, size_t first, size_t last) {
  double sum = 0;
  int count = 0;
  for (size_t i = 0; i < kGlyphCount; ++i) {
    const auto shade = decode(font, font_pack::kGlyphNames[i]);
    for (size_t r = first; r <= last; ++r) {
      for (int s : shade[r]) {
        if (s != 0) sum += s, ++count;
      }
    }
  }
  return sum / count;
}

TEST(FontPack, RealFontIsShadedLightAboveAndDarkBelow) {
  const Bytes font = font_pack::pack_font(real_font_text());
  EXPECT_GE(share(font, 1, 12, 4, 7), 0.97);
  const double dark_below = share(font, 13, 22, 1, 3);
  // Bounded on both sides: below the middle the dark shades must prevail, yet at least 22 in 100
  // drawn pixels must have shade 4 or more.
  EXPECT_GE(dark_below, 0.58);
  EXPECT_LE(dark_below, 0.78);
  // Bright top edge and bright band, darkest just below the middle, the
  // bottom edge lighter again.
  const double upper_half = mean_shade(font, 5, 8);
  EXPECT_GT(mean_shade(font, 1, 1), upper_half);
  EXPECT_GT(mean_shade(font, 10, 12), upper_half);
  EXPECT_LE(mean_shade(font, 15, 18), 2.5);
  // The bottom rows must be lighter by more than 0.8 of a shade, so a small difference does not
  // pass for an edge.
  EXPECT_GT(mean_shade(font, 19, 22), mean_shade(font, 15, 18) + 0.8);
}

TEST(FontPack, BuiltFontDataIsThePackedArt) {
  const Bytes font = font_pack::pack_font(real_font_text());
  // Ties the table in the program to font.txt: if the art changes and the table does not, this
  // fails.
  EXPECT_TRUE(std::equal(font.begin(), font.end(), FontData));
}

TEST(FontPack, ColumnsPackTwoRowsAByteTopDown) {
  Fixture fixture;
  // Column 0 of A: row r has shade r mod 8 in rows 1 to 22 where that is
  // not 0; '0' is transparent like '.'.
  for (size_t r = 1; r <= 22; ++r) fixture.row('A', r)[0] = static_cast<char>('0' + r % 8);
  // Wipes the bar from column 1 with '0' and inks row 11 instead, since a column without ink would
  // be refused. Row 11 is the lower half of byte 5, hence 0x06 there and 0x00 in byte 6.
  fixture.row('A', 12)[1] = '0';
  fixture.row('A', 11)[1] = '6';
  const Bytes font = font_pack::pack_font(fixture.text());
  ASSERT_EQ(font.size(), 8724u);
  const Bytes expected_column0 = {0x01, 0x23, 0x45, 0x67, 0x01, 0x23,
                                  0x45, 0x67, 0x01, 0x23, 0x45, 0x60};
  EXPECT_EQ(Bytes(font.begin(), font.begin() + 12), expected_column0);
  const Bytes expected_column1 = {0, 0, 0, 0, 0, 0x06, 0x00, 0, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(font.begin() + 12, font.begin() + 24), expected_column1);
  // Column 2 is the untouched bar: shade 5 in row 12, the upper half of byte 6.
  const Bytes expected_column2 = {0, 0, 0, 0, 0, 0, 0x50, 0, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(font.begin() + 24, font.begin() + 36), expected_column2);
}

// A way to break one rule. make changes the fixture or the finished text and returns the text to
// pack.
struct BadCase {
  const char* what;
  std::function<std::string(Fixture&)> make;
  std::vector<std::string> message;  // every piece must appear
};

// Rows and columns in the messages count from 0, unlike the line numbers, which count from 1.
// Where a case moves a pixel, the glyph keeps its ink, so the rule on its place answers and not
// the one on empty columns.
const BadCase kBadCases[] = {
    {"a row too short",
     [](Fixture& f) { f.row('A', 5).pop_back(); return f.text(); },
     {"glyph A", "row 5 is 23 columns wide, expected 24"}},
    {"a row too long",
     [](Fixture& f) { f.row('Y', 12) += "5"; return f.text(); },
     {"glyph Y", "row 12 is 24 columns wide, expected 23"}},
    {"an empty column",
     [](Fixture& f) { f.row('B', 12)[3] = '.'; return f.text(); },
     {"glyph B", "column 3 has no ink"}},
    {"ink in row 0",
     [](Fixture& f) { f.row('C', 0)[2] = '7'; return f.text(); },
     {"glyph C", "ink in row 0 column 2", "rows 1 to 22"}},
    {"ink in row 23",
     [](Fixture& f) { f.row('(', 23)[0] = '1'; return f.text(); },
     {"glyph (", "ink in row 23 column 0"}},
    {"a shade above 7",
     [](Fixture& f) { f.row('E', 12)[4] = '8'; return f.text(); },
     {"glyph E", "row 12 column 4", "'8' is not a shade"}},
    {"a letter for a shade",
     [](Fixture& f) { f.row('9', 12)[0] = 'x'; return f.text(); },
     {"glyph 9", "'x' is not a shade"}},
    {"a row missing",
     [](Fixture& f) { f.glyph('F').pop_back(); return f.text(); },
     {"glyph F", "23 rows, expected 24"}},
    {"a row too many",
     [](Fixture& f) {
       auto& rows = f.glyph('/');
       // Copies the last row, which is empty, so the number of rows is the only thing wrong.
       rows.insert(rows.end(), rows.back());
       return f.text();
     },
     {"glyph /", "25 rows, expected 24"}},
    {"a glyph missing",
     [](Fixture& f) {
       std::string text = f.text();
       const size_t q = text.find("glyph Q\n");
       // Cuts from the header of Q up to that of R, so that Q's rows go with it and P does not
       // gain them.
       text.erase(q, text.find("glyph R\n") - q);
       return text;
     },
     {"glyph Q: missing"}},
    {"a glyph twice",
     [](Fixture& f) {
       // The copy of A goes to the end of the text, header first and then its 24 rows, so it is a
       // whole glyph and only its name is at fault.
       f.extra_glyphs.push_back("glyph A");
       for (const std::string& r : f.glyph('A')) f.extra_glyphs.push_back(r);
       return f.text();
     },
     {"glyph A", "appears twice, first at line 2"}},
    {"glyphs out of order",
     [](Fixture& f) {
       std::vector<char> order(font_pack::kGlyphNames.begin(), font_pack::kGlyphNames.end());
       // Indexes 12 and 13 are M and N; after the swap N comes where M is due, so the error names
       // N.
       std::swap(order[12], order[13]);  // N before M
       return f.text(order);
     },
     {"glyph N", "out of order, expected glyph M"}},
    {"an unknown glyph name",
     [](Fixture& f) {
       std::string text = f.text();
       // Only the header changes: names are told apart by case, and the rows below it stay as they
       // were.
       text.replace(text.find("glyph D"), 7, "glyph d");
       return text;
     },
     {"bad glyph header \"glyph d\""}},
    {"rows before the first header",
     [](Fixture& f) { return "...\n" + f.text(); },
     {"line 1", "before the first"}},
    {"J in another shade",
     [](Fixture& f) { f.row('J', 12) = "4"; return f.text(); },
     {"glyph J", "single pixel of shade 3 in row 12"}},
    {"K in another row",
     [](Fixture& f) { f.row('K', 12) = "."; f.row('K', 11) = "3"; return f.text(); },
     {"glyph K", "single pixel of shade 3 in row 12", "found shade 3 in row 11"}},
    {"Z with a second pixel",
     [](Fixture& f) { f.row('Z', 13) = "4"; return f.text(); },
     {"glyph Z", "single pixel of shade 4 in row 12"}},
    {"7 one row too high",
     [](Fixture& f) { f.row('7', 13) = "."; f.row('7', 12) = "3"; return f.text(); },
     {"glyph 7", "single pixel of shade 3 in row 13"}},
    {"hyphen reaching row 9",
     [](Fixture& f) { f.row('-', 9)[1] = '5'; return f.text(); },
     {"glyph -", "ink in row 9 column 1", "rows 10 to 13"}},
    {"hyphen with a hole",
     [](Fixture& f) { f.row('-', 11)[2] = '.'; return f.text(); },
     {"glyph -", "solid 4 x 4 dot", "row 11 column 2"}},
    {"colon above row 6",
     [](Fixture& f) { f.row(':', 5)[0] = '5'; return f.text(); },
     {"glyph :", "ink in row 5", "rows 6 to 20"}},
    {"colon below row 20",
     [](Fixture& f) { f.row(':', 21)[6] = '2'; return f.text(); },
     {"glyph :", "ink in row 21 column 6", "rows 6 to 20"}},
    {"full stop above row 17",
     [](Fixture& f) { f.row('.', 16)[3] = '2'; return f.text(); },
     {"glyph .", "ink in row 16", "rows 17 to 22"}},
    {"digit 1 in row 1",
     [](Fixture& f) { f.row('1', 1)[5] = '7'; return f.text(); },
     {"glyph 1", "ink in row 1 column 5", "rows 2 to 22"}},
    {"digit 2 in row 1",
     [](Fixture& f) { f.row('2', 1)[0] = '7'; return f.text(); },
     {"glyph 2", "ink in row 1", "rows 2 to 22"}},
};

TEST(FontPack, BrokenRulesAreRejectedNamingTheGlyph) {
  // Checked first, because a fault in the fixture itself would show up in the cases below as
  // errors that have nothing to do with them.
  ASSERT_EQ(font_pack::pack_font(Fixture().text()).size(), 8724u) << "the fixture itself is good";
  for (const BadCase& bad : kBadCases) {
    // A new fixture for each case, since make changes the one it is given.
    Fixture fixture;
    const std::string message = pack_error(bad.make(fixture));
    for (const std::string& piece : bad.message) {
      EXPECT_NE(message.find(piece), std::string::npos)
          << bad.what << ": \"" << message << "\" lacks \"" << piece << "\"";
    }
  }
}

TEST(FontPack, RowOneIsOpenToTheGlyphsOtherThanTheDigitsOneAndTwo) {
  Fixture fixture;
  // The pixel comes on top of the bar in row 12, so ink in row 1 is the only thing that could be
  // refused. The digits 1 and 2 may not have it; this test keeps that limit from spreading to
  // other glyphs.
  fixture.row('3', 1)[0] = '7';
  fixture.row('!', 1)[0] = '7';
  EXPECT_NO_THROW(font_pack::pack_font(fixture.text()));
}

}  // namespace
