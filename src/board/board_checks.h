// Every rule the intro's data keeps, for a whole board: the fields it must
// have, the characters its font draws, each text on its line and the pages
// in their band, the logo's width, a cycle that ends its steps, the closing
// text's lines, the song's track rules, and each part of the block within
// its capacity. The page script's and the song's rules are the build's own
// (script_rules.h, song_build.h).
#pragma once

#include <vector>

#include "board/board.h"
#include "board/fault.h"

namespace board {

std::vector<Fault> check_board(const Board& board);

}  // namespace board
