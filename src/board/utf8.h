// The little of UTF-8 a board reader needs: where a file's bytes stop being
// valid text, and columns counted in characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace board {

// Bytes in the sequence that `lead` begins, or 0 when it cannot begin one.
size_t sequence_length(uint8_t lead);

// The byte offset of the first sequence that is not well-formed UTF-8
// (stray continuation, cut short, overlong, a surrogate, above U+10FFFF),
// or npos.
size_t first_invalid_utf8(std::string_view text);

// Characters in `text` (which is valid UTF-8).
size_t character_count(std::string_view text);

}  // namespace board
