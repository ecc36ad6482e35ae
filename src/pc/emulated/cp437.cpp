#include "pc/emulated/cp437.h"

#include <cstdint>

#include "pc/emulated/code_page_437.h"

namespace emulated {

namespace {

void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string cp437_to_utf8(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    switch (byte) {
      case 0x0A: out += '\n'; break;
      // DOS ends a line with LF CR: the CR after a line feed has nothing
      // left to do on a terminal.
      case 0x0D:
        if (i == 0 || text[i - 1] != 0x0A) out += '\r';
        break;
      case 0x07: break;
      case 0x08: out += '\b'; break;
      case 0x09: out += '\t'; break;
      default: append_utf8(out, kCodePage437[byte]); break;
    }
  }
  return out;
}

}  // namespace emulated
