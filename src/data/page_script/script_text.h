// Reads page_script.txt, the readable form of the typewriter's script.
//
// One item a line, numbered from 1:
//   <no>  at <x>,<y>  "<text>"   a text typed from pixel column x, row y
//   <no>  clear                  wipe the page band
//   <no>  loop                   go on at the cycle mark
// and one line `cycle` where the repeating pages begin. '#' starts a
// comment line. A text holds capitals, digits, ! / - ( ) : . and blanks;
// {wait N} pauses N x 0.4 s and {rule N} is a row of N hyphens.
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

// Throws pack::Error naming the file line for anything it cannot read.
Script read_script(const std::string& source);

}  // namespace page_script
