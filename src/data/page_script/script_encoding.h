// The PageScript bytes the typewriter reads: words low byte first, 0xFFFF
// loop, 0xFFFE clear, and a text as its x and y words, its bytes and a
// closing 0x00.
#pragma once

#include <cstdint>
#include <vector>

#include "script_text.h"

namespace page_script {

struct PackedScript {
  std::vector<uint8_t> bytes;
  uint16_t loop_point = 0;  // byte offset of the first item after the cycle mark
};

// The bytes of a script, without checking its rules.
PackedScript encode(const Script& script);

}  // namespace page_script
