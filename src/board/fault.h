// What is wrong with a board, one fault at a time: where (line and column
// from 1, or 0 for the file as a whole) and what to do about it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace board {

struct Fault {
  uint32_t line = 0;
  uint32_t column = 0;
  std::string message;
};

// "FILE: line L, column C: message" (or "FILE: line L: ..." or "FILE: ...").
std::string format_fault(const std::string& file, const Fault& fault);

// One line each, at most `most` of them, then "FILE: and N more faults".
std::vector<std::string> format_faults(const std::string& file, const std::vector<Fault>& faults, size_t most = 50);

// 4096 as "4,096".
std::string with_thousands(uint64_t value);

}  // namespace board
