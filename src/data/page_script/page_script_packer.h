// Packs page_script.txt into the PageScript bytes the typewriter reads:
// words low byte first, 0xFFFF loop, 0xFFFE clear, and a text as its x and
// y words, its bytes and a closing 0x00.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script_text.h"

namespace page_script {

struct PackedScript {
  std::vector<uint8_t> bytes;
  uint16_t loop_point = 0;  // byte offset of the first item after the cycle mark
};

// The bytes of a script, without checking its rules.
PackedScript encode(const Script& script);

// The script's size and loop point, which the typewriter's header fixes.
void check_packed(const PackedScript& packed);

// Reads, checks and encodes; throws pack::Error naming the item.
PackedScript pack_script(const std::string& source);

}  // namespace page_script
