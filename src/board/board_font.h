// The font a board draws with: the built-in one, or with `font full` the
// same with J, K, Z and 7 drawn instead of their dots.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace board {

struct BoardFont {
  std::array<uint8_t, 43> widths{};  // columns per glyph, in code order
  std::vector<uint8_t> columns;      // 12 bytes a column, glyphs back to back
};

const BoardFont& board_font(bool full);

}  // namespace board
