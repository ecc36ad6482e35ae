// A board as the intro reads it: the bytes of its BoardBlock, the same on
// every machine.
#pragma once

#include <cstdint>
#include <vector>

#include "board/board.h"
#include "board/fault.h"

namespace board {

struct BlockEncoding {
  std::vector<uint8_t> bytes;  // sizeof(BoardBlock), or empty when there are faults
  std::vector<Fault> faults;   // check_board's
  bool ok() const { return faults.empty(); }
};

BlockEncoding encode_block(const Board& board);

// The song's period in a block's bytes (the ticks after which it loops).
uint16_t block_song_period(const std::vector<uint8_t>& block);

}  // namespace board
