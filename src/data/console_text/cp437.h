// Maps UTF-8 text to code page 437 bytes, the character set of the DOS
// console the closing text is printed on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console_text {

struct Cp437Fault {
  size_t column = 0;  // 1-based, in characters
  std::string message;
};

struct Cp437Text {
  std::vector<uint8_t> bytes;
  std::optional<Cp437Fault> fault;  // the first character that has no byte; `bytes` stop before it
};

// One byte per character: printable ASCII stays as it is, other characters
// become their code page 437 byte. Control characters, malformed UTF-8 and
// characters outside code page 437 are faults.
Cp437Text to_cp437(std::string_view text);

}  // namespace console_text
