// A board's tables as the block holds them, each made once and checked on
// the way: what check_board and encode_block share.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board/board.h"
#include "board/board_font.h"
#include "board/fault.h"
#include "script_encoding.h"

namespace board {

struct BlockParts {
  const BoardFont* font = nullptr;
  std::array<uint8_t, 48> palette{};
  std::vector<uint8_t> logo;     // without its end byte
  page_script::PackedScript script;
  std::vector<uint8_t> console;  // the start-up error line, then the closing text
  std::vector<uint8_t> song;
  std::array<uint16_t, 4> track_starts{};
  uint16_t song_period = 0;
};

// Checks the board and makes its parts; the faults are every rule broken.
BlockParts assemble(const Board& board, std::vector<Fault>& faults);

}  // namespace board
