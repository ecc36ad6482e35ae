// The build's own hold on the built-in board: besides every rule any board
// keeps, the exact layout of the intro's screen (script_layout.h) and of its
// console text (console_text_layout.h), their sizes, and the intro's own
// font, colours, logo and song, so that the built-in board cannot drift
// from the intro it must be.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"

namespace builtin_board {

// The closing text in the form its packer reads: the error line, then the
// closing lines, each with its line break.
std::string console_source(const board::Board& board);

// Throws pack::Error naming the item or line that differs from the intro's
// layout, or where the block's tables differ from what their packers make.
void check(const board::Board& board, const std::vector<uint8_t>& block);

}  // namespace builtin_board
