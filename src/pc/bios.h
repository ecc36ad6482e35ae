// The PC BIOS services the intro calls.
#pragma once

#include <stdint.h>

namespace pc {

// INT 10h function 00h.
void bios_set_video_mode(uint8_t mode);
// INT 10h function 1Ah subfunction 00h: the active display's combination
// code, or 0 when the BIOS does not know the service.
uint8_t bios_display_code();
// INT 16h function 00h: takes the next keystroke out of the buffer
// (scan code in the high byte, character in the low byte).
uint16_t bios_read_key();
// The keyboard buffer's head and tail words at 0040:001A and 0040:001C.
uint16_t bios_keyboard_head();
uint16_t bios_keyboard_tail();

}  // namespace pc
