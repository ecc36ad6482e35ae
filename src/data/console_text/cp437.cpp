/*
 * Converts UTF-8 to code page 437 one character at a time. Each sequence is decoded to a code
 * point, which is kept if it is printable ASCII and otherwise looked up in the upper half of the
 * code page table. The first failure ends the conversion.
 */
#include "cp437.h"

#include <cstdio>

#include "pc/emulated/code_page_437.h"

namespace console_text {
namespace {

// When fault is set, value means nothing and the index has not moved, so the caller must stop.
struct CodePoint {
  uint32_t value = 0;
  const char* fault = nullptr;
};

// Decodes the UTF-8 sequence at text[i]; advances i past it.
CodePoint next_code_point(std::string_view text, size_t& i) {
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
    return {0, "malformed UTF-8"};
  }
  // i + extra is the index of the sequence's last byte, which must lie inside the text.
  if (i + extra >= text.size() && extra > 0) return {0, "UTF-8 sequence cut short"};
  for (size_t k = 1; k <= extra; ++k) {
    const auto follow = static_cast<uint8_t>(text[i + k]);
    if ((follow & 0xC0) != 0x80) return {0, "malformed UTF-8"};
    // For E2 94 80 the point grows from 0x2 to 0x94 to 0x2500.
    point = (point << 6) | (follow & 0x3Fu);
  }
  i += extra + 1;
  return {point, nullptr};
}

}  // namespace

Cp437Text to_cp437(std::string_view text) {
  Cp437Text out;
  for (size_t i = 0; i < text.size();) {
    // One byte is stored per character, so the bytes so far give the column even after multi-byte
    // sequences.
    const size_t column = out.bytes.size() + 1;
    const CodePoint point = next_code_point(text, i);
    if (point.fault != nullptr) {
      out.fault = Cp437Fault{column, point.fault};
      return out;
    }
    if (point.value >= 0x20 && point.value < 0x7F) {
      out.bytes.push_back(static_cast<uint8_t>(point.value));
      continue;
    }
    bool found = false;
    // Searching from 0x80 leaves control characters without a match, so they end as faults.
    for (size_t b = 0x80; b < 0x100 && !found; ++b) {
      if (emulated::kCodePage437[b] == point.value) {
        out.bytes.push_back(static_cast<uint8_t>(b));
        found = true;
      }
    }
    if (!found) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(point.value));
      out.fault = Cp437Fault{column, std::string("character ") + name + " is not in code page 437"};
      return out;
    }
  }
  return out;
}

}  // namespace console_text
