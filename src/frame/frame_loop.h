// The foreground: one frame per timer tick until a key is pressed.
#pragma once

#include <stdint.h>

// The counter value seen when the last frame began; 0x1234 at load, so the
// first frame begins at once.
extern uint16_t LastSeenTick;

void wait_next_tick();
bool key_waiting();
[[noreturn]] void frame_loop();
