/*
 * Checks a glyph's shades against fixed drawing rules and throws at the first break. The built-in
 * check picks its rules by name: a dot glyph is compared pixel by pixel, while any other must keep
 * its ink within its rows and have some in each column. The drawn check skips that choice, so J,
 * K, Z and 7 can have a real shape. Both count on the reader having delivered kGlyphRows rows of
 * equal length.
 */
#include "glyph_rules.h"

#include "pack_output.h"

namespace font_pack {
namespace {

// The codes without a shape show a single pixel near mid-height.
struct DotRule {
  char name;
  size_t row;
  uint8_t shade;
};
constexpr DotRule kDots[] = {{'J', 12, 3}, {'K', 12, 3}, {'Z', 12, 4}, {'7', 13, 3}};

// Rows that may hold ink; everything else stays transparent.
struct RowRange {
  char name;
  // Both ends are inclusive.
  size_t first;
  size_t last;
};
constexpr RowRange kRowRanges[] = {
    {'1', 2, 22}, {'2', 2, 22}, {'-', 10, 13}, {':', 6, 20}, {'.', 17, 22}};
// Its name is not compared with anything: rows_of returns this entry when the table above has none
// for the glyph.
constexpr RowRange kDefaultRows = {0, 1, 22};

[[noreturn]] void fail(const Glyph& glyph, const std::string& message) {
  throw pack::Error("glyph " + std::string(1, glyph.name) + ": " + message + " (line " +
                    std::to_string(glyph.line) + ")");
}

size_t width_of(const Glyph& glyph) { return glyph.shade.front().size(); }

void check_dot(const Glyph& glyph, const DotRule& dot) {
  const std::string rule = "must be a single pixel of shade " + std::to_string(dot.shade) +
                           " in row " + std::to_string(dot.row);
  for (size_t r = 0; r < kGlyphRows; ++r) {
    for (size_t c = 0; c < width_of(glyph); ++c) {
      // Each pixel has just one right value, so a dot in the second column, a second dot and a
      // wrong shade all fail here.
      const uint8_t expected = (r == dot.row && c == 0) ? dot.shade : 0;
      if (glyph.shade[r][c] != expected) {
        fail(glyph, rule + ", found shade " + std::to_string(glyph.shade[r][c]) + " in row " +
                        std::to_string(r));
      }
    }
  }
}

RowRange rows_of(char name) {
  for (const RowRange& range : kRowRanges) {
    if (range.name == name) return range;
  }
  return kDefaultRows;
}

void check_rows(const Glyph& glyph, const RowRange& range) {
  for (size_t r = 0; r < kGlyphRows; ++r) {
    if (r >= range.first && r <= range.last) continue;
    for (size_t c = 0; c < width_of(glyph); ++c) {
      if (glyph.shade[r][c] != 0) {
        fail(glyph, "ink in row " + std::to_string(r) + " column " + std::to_string(c) +
                        ", its ink must stay within rows " + std::to_string(range.first) +
                        " to " + std::to_string(range.last));
      }
    }
  }
}

void check_columns(const Glyph& glyph) {
  for (size_t c = 0; c < width_of(glyph); ++c) {
    bool inked = false;
    for (size_t r = 0; r < kGlyphRows; ++r) inked = inked || glyph.shade[r][c] != 0;
    if (!inked) fail(glyph, "column " + std::to_string(c) + " has no ink");
  }
}

// A row of hyphens is a dotted rule, so each hyphen is a solid 4 x 4 block.
void check_hyphen_solid(const Glyph& glyph) {
  // check_rows has already kept ink out of the other rows and the reader has fixed the width, so
  // only holes are left to look for.
  for (size_t r = 10; r <= 13; ++r) {
    for (size_t c = 0; c < width_of(glyph); ++c) {
      if (glyph.shade[r][c] == 0) {
        fail(glyph, "must be a solid 4 x 4 dot in rows 10 to 13, row " + std::to_string(r) +
                        " column " + std::to_string(c) + " is transparent");
      }
    }
  }
}

}  // namespace

void check_drawn_glyph_rules(const Glyph& glyph) {
  check_rows(glyph, kDefaultRows);
  check_columns(glyph);
}

void check_glyph_rules(const Glyph& glyph) {
  for (const DotRule& dot : kDots) {
    if (dot.name == glyph.name) {
      check_dot(glyph, dot);
      // check_dot has settled every pixel by now, and a blank column beside the dot would fail
      // check_columns.
      return;
    }
  }
  check_rows(glyph, rows_of(glyph.name));
  check_columns(glyph);
  if (glyph.name == '-') check_hyphen_solid(glyph);
}

}  // namespace font_pack
