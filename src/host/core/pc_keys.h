// What a PC keyboard's BIOS stores for a key of the host's keyboard: its
// scan code (set 1) and character. One table for every backend: a key is
// found by its USB HID usage (which SDL's scancodes are) or by the name a
// browser gives it (KeyboardEvent.code). Keys a PC keyboard lacks have no
// entry; modifier keys have their scan codes, and the BIOS buffer itself
// ignores them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace host {

struct PcKey {
  uint8_t scan_code;
  uint8_t character;
};

struct PcKeyEntry {
  uint16_t usage;    // USB HID keyboard page usage
  const char* code;  // KeyboardEvent.code
  uint8_t scan_code;
  char normal;
  char shifted;
};

std::span<const PcKeyEntry> pc_keys();
std::optional<PcKey> pc_key_for_usage(uint16_t usage, bool shift);
std::optional<PcKey> pc_key_for_code(std::string_view code, bool shift);

}  // namespace host
