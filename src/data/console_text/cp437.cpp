#include "cp437.h"

#include <cstdio>

#include "pack_output.h"

namespace console_text {
namespace {

// Unicode code points of bytes 0x80 to 0xFF.
constexpr uint16_t kHighHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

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
    for (size_t b = 0; b < 128 && !found; ++b) {
      if (kHighHalf[b] == point) {
        bytes.push_back(static_cast<uint8_t>(0x80 + b));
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
