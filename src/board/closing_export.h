// The board's closing text as a sysop's login screen would show it: a
// code page 437 text file (.txt, CR LF line ends) and an ANSI screen (.ans:
// DOS's grey on black, the screen cleared, the lines, a SAUCE record).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"

namespace board {

std::vector<uint8_t> closing_text_cp437(const Board& board);

// `date` is the SAUCE record's CCYYMMDD, or empty for none.
std::vector<uint8_t> closing_text_ansi(const Board& board, const std::string& date = "");

}  // namespace board
