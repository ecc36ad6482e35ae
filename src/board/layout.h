// Where a board's texts go on the screen when its file gives no place, and
// the typewriter items they become: the head (name and number, four rules,
// two slogan lines), then each page's lines, its hold and a clear, then the
// loop marker.
#pragma once

#include <cstdint>
#include <vector>

#include "board/board.h"
#include "script_text.h"

namespace board {

inline constexpr uint16_t kHeadRow = 115;
inline constexpr uint16_t kSloganRows[2] = {34, 60};
inline constexpr uint16_t kPageLineX = 10;
inline constexpr size_t kMostPages = 8;
inline constexpr size_t kMostLines = 6;
// The head's four rules: 107 hyphens from x = 0 end exactly at column 639.
inline constexpr uint8_t kRuleLength = 107;
inline constexpr uint16_t kRuleRows[4] = {95, 135, 0, 350};
inline constexpr uint8_t kHeadWait = 3;  // before the name, after the slogan

// The rows of a page's lines by their count (1 to 6): the built-in board's
// for 4 and 5, evenly spread in the band for the others.
const std::vector<uint16_t>& default_rows(size_t line_count);

// The x that centres the text's ink on the screen (rounded to the left; 0
// when it is wider than the screen).
uint16_t centred_x(const std::vector<uint8_t>& codes, const uint8_t* widths);

// The head's first line: a wait, the name, '!', two blanks, the number.
std::vector<uint8_t> head_codes(const Board& board);
// Slogan 0 or 1; the second ends with the head's closing wait.
std::vector<uint8_t> slogan_codes(const Board& board, size_t slogan);
// The logo's word: the logo text, or the name without its blanks.
std::vector<uint8_t> logo_codes(const Board& board);

Place head_place(const Board& board, const uint8_t* widths);
Place slogan_place(const Board& board, size_t slogan, const uint8_t* widths);
Place line_place(const Page& page, size_t line, const uint8_t* widths);

// The typewriter's items, head first, the cycle from `cycle_start`.
page_script::Script board_script(const Board& board, const uint8_t* widths);

}  // namespace board
