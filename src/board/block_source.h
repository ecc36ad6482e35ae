// The C++ source that defines the intro's Board variable from a block's
// bytes: what the build generates from the built-in board file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace board {

// `block` holds exactly sizeof(BoardBlock) bytes.
std::string block_source(const std::vector<uint8_t>& block, const std::string& origin);

}  // namespace board
