// A board in normal form: the statements in a fixed order with canonical
// spacing, places written only where they differ from the default,
// comments not kept. Reading it back gives the same board and block.
#pragma once

#include <string>

#include "board/board.h"

namespace board {

std::string write_board(const Board& board);

}  // namespace board
