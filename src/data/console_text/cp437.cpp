#include "cp437.h"

#include <cstdio>

#include "pack_output.h"
#include "pc/emulated/code_page_437.h"

namespace console_text {
namespace {



std::string at(const std::string& where, size_t column) {
  return where + ", column " + std::to_string(column) + ": ";
}

// Decodes the UTF-8 sequence at text[i]; advances i past it.
uint32_t next_code_point(const std::string& text, size_t& i, const std::string& where,
                         size_t column) {
  const auto lead = static_cast<uint8_t>(text[i]);
  size_t extra = 0;
  uint32_t point = 0;
  if (lead < 0x80) {
    point = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    point = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    point = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    point = lead & 0x07u;
  } else {
    throw pack::Error(at(where, column) + "malformed UTF-8");
  }
  if (i + extra >= text.size() && extra > 0)
    throw pack::Error(at(where, column) + "UTF-8 sequence cut short");
  for (size_t k = 1; k <= extra; ++k) {
    const auto follow = static_cast<uint8_t>(text[i + k]);
    if ((follow & 0xC0) != 0x80) throw pack::Error(at(where, column) + "malformed UTF-8");
    point = (point << 6) | (follow & 0x3Fu);
  }
  i += extra + 1;
  return point;
}

}  // namespace

std::vector<uint8_t> utf8_to_cp437(const std::string& text, const std::string& where) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < text.size();) {
    const size_t column = bytes.size() + 1;
    const uint32_t point = next_code_point(text, i, where, column);
    if (point >= 0x20 && point < 0x7F) {
      bytes.push_back(static_cast<uint8_t>(point));
      continue;
    }
    bool found = false;
    for (size_t b = 0x80; b < 0x100 && !found; ++b) {
      if (emulated::kCodePage437[b] == point) {
        bytes.push_back(static_cast<uint8_t>(b));
        found = true;
      }
    }
    if (!found) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(point));
      throw pack::Error(at(where, column) + "character " + name + " is not in code page 437");
    }
  }
  return bytes;
}

}  // namespace console_text
