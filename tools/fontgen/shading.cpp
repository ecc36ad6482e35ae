#include "shading.h"

#include <algorithm>
#include <array>

namespace fontgen {

uint8_t row_shade(int row) {
  static constexpr std::array<uint8_t, 24> kRows = {
      0,                       // row 0, always empty
      7,                       // top edge
      6, 6, 6, 5, 5, 5, 5, 6,  // upper half
      6, 7, 7,                 // bright band
      4, 3,                    // the drop
      2, 1, 1, 2,              // darkest
      2, 3, 4, 4,              // bottom edge lighter again
      0};
  return kRows[static_cast<size_t>(row)];
}

namespace {

bool inked(const Mask& ink, int r, int c) {
  if (r < 0 || c < 0 || r >= static_cast<int>(ink.size())) return false;
  const std::vector<bool>& row = ink[static_cast<size_t>(r)];
  return c < static_cast<int>(row.size()) && row[static_cast<size_t>(c)];
}

// Ink runs this long from (r, c) in direction (dr, dc), the pixel included.
int run(const Mask& ink, int r, int c, int dr, int dc) {
  int length = 0;
  while (inked(ink, r + length * dr, c + length * dc)) ++length;
  return length;
}

int column_ink(const Mask& ink, size_t c) {
  int count = 0;
  for (const std::vector<bool>& row : ink) count += row[c] ? 1 : 0;
  return count;
}

}  // namespace

void round_corners(Mask& ink) {
  const Mask before = ink;
  for (int r = 0; r < static_cast<int>(ink.size()); ++r) {
    for (int c = 0; c < static_cast<int>(ink[0].size()); ++c) {
      if (!inked(before, r, c)) continue;
      for (int dr : {-1, 1}) {
        for (int dc : {-1, 1}) {
          // Open on the outer sides, solid for three pixels along both inner sides.
          const bool corner = !inked(before, r + dr, c) && !inked(before, r, c + dc) &&
                              run(before, r, c, -dr, 0) >= 3 && run(before, r, c, 0, -dc) >= 3 &&
                              inked(before, r - dr, c - dc);
          if (corner && column_ink(ink, static_cast<size_t>(c)) > 1) {
            ink[static_cast<size_t>(r)][static_cast<size_t>(c)] = false;
          }
        }
      }
    }
  }
}

Shades shade_glyph(const Mask& ink) {
  Shades shades(ink.size(), std::vector<uint8_t>(ink.front().size(), 0));
  for (size_t r = 0; r < ink.size(); ++r) {
    for (size_t c = 0; c < ink[r].size(); ++c) {
      if (!ink[r][c]) continue;
      int shade = row_shade(static_cast<int>(r));
      // A bevel lit from the left: a bright left rim, a darker right one.
      // The dark rim also keeps directly adjacent glyphs apart in the logo.
      const bool upper = r <= 12;
      const bool right_edge = c + 1 == ink[r].size() || !ink[r][c + 1];
      const bool left_edge = c == 0 || !ink[r][c - 1];
      if (right_edge) {
        shade -= upper ? 2 : 1;
      } else if (left_edge) {
        shade += 1;
      }
      // The upper half stays in the light shades.
      shade = std::clamp(shade, upper ? 4 : 1, 7);
      shades[r][c] = static_cast<uint8_t>(shade);
    }
  }
  return shades;
}

}  // namespace fontgen
