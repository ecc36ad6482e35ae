// What the intro prints on the console: the start-up error line directly in
// front of the closing text, so one print from the error line shows both.
// Code page 437, lines separated by LF CR, ended by '$'. The closing text
// is the board's; the built-in board's has the size below.
#pragma once

#include <stdint.h>

#include "data/board_block.h"

constexpr uint16_t kStartupErrorTextSize = 48;  // 46 characters, then LF CR
constexpr uint16_t kClosingTextSize = 1441;     // the built-in board's, '$' included

inline constexpr auto& ConsoleText = Board.console_text;
inline constexpr const char* StartupErrorText = Board.console_text;
inline constexpr const char* ClosingText = Board.console_text + kStartupErrorTextSize;
