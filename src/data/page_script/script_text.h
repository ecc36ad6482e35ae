// The typewriter's script as items: position records with their texts,
// clear markers and the loop marker, and where the repeating cycle begins.
// A board's head and pages become such a script (board/layout.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace page_script {

enum class ItemKind : uint8_t { kText, kClear, kLoop };

struct Item {
  int number = 0;
  ItemKind kind = ItemKind::kText;
  uint16_t x = 0;
  uint16_t y = 0;
  std::vector<uint8_t> text;  // character codes, spaces and waits
};

struct Script {
  std::vector<Item> items;
  size_t cycle_start = 0;  // index of the first item after the cycle mark
};

}  // namespace page_script
