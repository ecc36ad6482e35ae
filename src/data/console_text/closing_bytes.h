// The closing text as DOS prints it: each line followed by LF and the next
// one begun with CR (a blank line is only its LF), then LF CR and the '$'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace console_text {

// `lines` in code page 437, without breaks.
std::vector<uint8_t> closing_bytes(const std::vector<std::vector<uint8_t>>& lines);

}  // namespace console_text
