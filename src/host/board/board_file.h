// Reading a board file from disk: its size is looked at first, so that a
// 100 MB file (or a device that never ends) is refused without reading it.
#pragma once

#include <string>

#include "board/board_reader.h"

namespace host {

board::BoardReading read_board_file(const std::string& path);

}  // namespace host
