// A board for the native runs: its block in the intro's program image, so
// that every run of the emulated PC from then on starts with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace board {

// False when the bytes are not a block of this build's size.
bool install_block(const std::vector<uint8_t>& block);

// The size of this build's block.
size_t block_size();

// The song's period of the board the runs start with: the ticks after which
// every track loops.
uint16_t installed_song_period();

}  // namespace board
