// The typewriter's script: the head of the screen, then the five pages that
// repeat from the loop point. Packed from data/page_script/ at build time.
#pragma once

#include <stdint.h>

constexpr uint16_t kPageScriptSize = 1144;
constexpr uint16_t PageScriptLoopPoint = 531;

extern const uint8_t PageScript[kPageScriptSize];
