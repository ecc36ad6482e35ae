// Maps UTF-8 text to code page 437 bytes, the character set of the DOS
// console the closing text is printed on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace console_text {

// One byte per character: printable ASCII stays as it is, other characters
// become their code page 437 byte. Control characters, malformed UTF-8 and
// characters outside code page 437 throw pack::Error naming `where` and the
// column (1-based).
std::vector<uint8_t> utf8_to_cp437(const std::string& text, const std::string& where);

}  // namespace console_text
