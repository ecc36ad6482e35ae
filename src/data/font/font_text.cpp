/*
 * Turns art text into glyphs of numeric shades, or throws at the first fault. Both public readers
 * take the same path and differ only in their GlyphSet: content lines are filtered and numbered,
 * split at the headers into two parallel lists, the headers are checked as a whole, and then each
 * glyph's rows are decoded. Line numbers travel along with the text so that messages can point
 * into the file.
 */
#include "font_text.h"

#include <algorithm>
#include <sstream>

#include "pack_output.h"

namespace font_pack {
namespace {

struct Line {
  // Counts from 1 and includes the skipped blank and comment lines, so it is the line's true place
  // in the file.
  int number;
  std::string text;
};

// Dropping '\r' lets a file with CRLF line ends read the same. Trailing blanks go too, so they
// never count towards a row's width.
std::string trim_right(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

// Every line that carries content: not blank, not a '#' comment.
std::vector<Line> content_lines(const std::string& text) {
  std::vector<Line> lines;
  std::istringstream stream(text);
  std::string raw;
  for (int number = 1; std::getline(stream, raw); ++number) {
    std::string line = trim_right(raw);
    // Only a '#' in the first column marks a comment; after leading blanks it counts as content.
    if (line.empty() || line.front() == '#') continue;
    lines.push_back({number, line});
  }
  return lines;
}

// A prefix test: rfind from position 0 can match only there. A line such as "glyphs" passes too
// and is then refused by header_name.
bool is_header(const std::string& line) { return line.rfind("glyph", 0) == 0; }

// The glyphs a file holds, in their order, and how wide each must be: the
// width table's, or (0) whatever its rows say.
struct GlyphSet {
  const char* names;
  size_t count;
  const uint8_t* widths;
};

constexpr GlyphSet kBuiltinSet = {kGlyphNames.data(), kGlyphNames.size(), kBuiltinGlyphWidths};
constexpr GlyphSet kFullSet = {kFullGlyphNames.data(), kFullGlyphNames.size(), nullptr};

int glyph_index(const GlyphSet& set, char name) {
  const char* found = std::find(set.names, set.names + set.count, name);
  return found == set.names + set.count ? -1 : static_cast<int>(found - set.names);
}

std::string quoted(char c) { return std::string("'") + c + "'"; }

[[noreturn]] void fail_at(int line, const std::string& message) {
  throw pack::Error("line " + std::to_string(line) + ": " + message);
}

[[noreturn]] void fail_glyph(char name, int line, const std::string& message) {
  throw pack::Error("glyph " + std::string(1, name) + ": " + message + " (line " +
                    std::to_string(line) + ")");
}

char header_name(const GlyphSet& set, const Line& line) {
  const std::string& t = line.text;
  // Five letters, a blank and the name make 7 characters, so "glyph AB" with 8 fails. The size is
  // tested first, which keeps t[5] and t[6] within the string.
  if (t.size() != 7 || t[5] != ' ' || glyph_index(set, t[6]) < 0) {
    fail_at(line.number, "bad glyph header \"" + t + "\", expected \"glyph X\" with X one of " +
                             std::string(set.names, set.count));
  }
  return t[6];
}

// Checks that the headers name every glyph once, in code order, before any
// glyph's rows are looked at: a misplaced glyph would otherwise show up as a
// confusing width error.
void check_header_order(const GlyphSet& set, const std::vector<std::pair<char, int>>& headers) {
  // Indexed by the glyph's place in the set. 0 means not seen yet, which works because line
  // numbers start at 1.
  std::array<int, kGlyphCount> first_line{};
  for (const auto& [name, line] : headers) {
    int& seen = first_line[static_cast<size_t>(glyph_index(set, name))];
    if (seen != 0) {
      fail_glyph(name, line, "appears twice, first at line " + std::to_string(seen));
    }
    seen = line;
  }
  for (size_t i = 0; i < set.count; ++i) {
    if (first_line[i] == 0) {
      throw pack::Error("glyph " + std::string(1, set.names[i]) + ": missing");
    }
  }
  // With no name repeated and none missing, there are exactly set.count headers, so headers[i]
  // exists. Headers A, C, B stop at C with B expected.
  for (size_t i = 0; i < set.count; ++i) {
    if (headers[i].first != set.names[i]) {
      fail_glyph(headers[i].first, headers[i].second,
                 "out of order, expected glyph " + std::string(1, set.names[i]) + " here");
    }
  }
}

// 0xFF cannot be a shade, so it marks a bad character; '.' and '0' both give 0.
uint8_t shade_of(char c) {
  if (c == '.') return 0;
  if (c >= '0' && c <= '7') return static_cast<uint8_t>(c - '0');
  return 0xFF;
}

constexpr size_t kWidestGlyph = 24;

Glyph read_rows(const GlyphSet& set, char name, int header_line, const std::vector<Line>& rows) {
  const size_t index = static_cast<size_t>(glyph_index(set, name));
  if (rows.size() != kGlyphRows) {
    fail_glyph(name, header_line,
               std::to_string(rows.size()) + " rows, expected " + std::to_string(kGlyphRows));
  }
  // The row count was checked first, so there is a front row. Without a width table, that row sets
  // the width the others must match.
  const size_t width = set.widths != nullptr ? set.widths[index] : rows.front().text.size();
  if (width < 1 || width > kWidestGlyph) {
    fail_glyph(name, header_line,
               std::to_string(width) + " columns wide, a glyph has 1 to " + std::to_string(kWidestGlyph));
  }
  Glyph glyph{name, header_line, {}};
  for (size_t r = 0; r < rows.size(); ++r) {
    const Line& row = rows[r];
    if (row.text.size() != width) {
      fail_glyph(name, row.number,
                 "row " + std::to_string(r) + " is " + std::to_string(row.text.size()) +
                     " columns wide, expected " + std::to_string(width));
    }
    std::vector<uint8_t> shades;
    for (size_t c = 0; c < width; ++c) {
      const uint8_t shade = shade_of(row.text[c]);
      if (shade == 0xFF) {
        fail_glyph(name, row.number,
                   "row " + std::to_string(r) + " column " + std::to_string(c) + ": " +
                       quoted(row.text[c]) + " is not a shade (0-7, or '.' for transparent)");
      }
      shades.push_back(shade);
    }
    glyph.shade.push_back(shades);
  }
  return glyph;
}

std::vector<Glyph> read_glyphs(const GlyphSet& set, const std::string& text) {
  const std::vector<Line> lines = content_lines(text);
  // This also guarantees that bodies.back() below has a list to add to. Text without any content
  // passes here and fails later, because its first glyph is missing.
  if (!lines.empty() && !is_header(lines.front().text)) {
    fail_at(lines.front().number, "pixel rows before the first \"glyph X\" header");
  }
  std::vector<std::pair<char, int>> headers;
  std::vector<std::vector<Line>> bodies;
  for (const Line& line : lines) {
    if (is_header(line.text)) {
      headers.emplace_back(header_name(set, line), line.number);
      bodies.emplace_back();
    } else {
      bodies.back().push_back(line);
    }
  }
  check_header_order(set, headers);
  std::vector<Glyph> glyphs;
  for (size_t i = 0; i < headers.size(); ++i) {
    glyphs.push_back(read_rows(set, headers[i].first, headers[i].second, bodies[i]));
  }
  return glyphs;
}

}  // namespace

std::vector<Glyph> read_font_text(const std::string& text) { return read_glyphs(kBuiltinSet, text); }

std::vector<Glyph> read_full_glyphs_text(const std::string& text) { return read_glyphs(kFullSet, text); }

}  // namespace font_pack
