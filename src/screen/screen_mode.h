// The one picture format of the run: 640 x 480, four planes, 16 colours.
#pragma once

#include <stdint.h>

constexpr uint8_t kGraphicsMode = 0x11;
constexpr uint8_t kTextMode = 0x03;

void screen_init();
