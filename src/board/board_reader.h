// Reading a board file: UTF-8 text, LF or CRLF, comments from '#'. The form
// is read first (keywords, quotes, numbers, characters of the font); a
// board that reads is then held to every rule of the intro's data
// (check_board). Nothing here throws.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/fault.h"

namespace board {

// The most a board file may hold: a sysop's board is a few kilobytes.
inline constexpr size_t kLargestBoardFile = 1 << 20;

struct BoardReading {
  Board board;
  std::vector<Fault> faults;  // in the order of the file's lines
  std::string file_name;      // for the faults' lines
  bool ok() const { return faults.empty(); }
  // "FILE: line L, column C: message", one a fault (the first 50).
  std::vector<std::string> fault_lines() const { return format_faults(file_name, faults); }
};

BoardReading read_board(std::string_view text, std::string file_name = "board");

// The fault of a file too big to read, for a reader that knows the size
// before it reads.
Fault too_big_fault(uint64_t size);

// The built-in board's file, as the program carries it.
std::string builtin_board_text();

}  // namespace board
