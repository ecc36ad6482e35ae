// The typewriter's script: the head of the screen, then the pages that
// repeat from the loop point. The board's; the built-in board's script has
// the size and loop point below.
#pragma once

#include <stdint.h>

#include "data/board_block.h"

constexpr uint16_t kPageScriptSize = 1144;
constexpr uint16_t kPageScriptLoopPoint = 531;

inline constexpr auto& PageScript = Board.page_script;
inline constexpr auto& PageScriptLoopPoint = Board.page_script_loop_point;
