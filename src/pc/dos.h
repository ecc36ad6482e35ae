// The MS-DOS services the intro calls (INT 21h).
#pragma once

#include <stdint.h>

#include "pc/types.h"

namespace pc {

// Function 09h: prints up to the first '$'.
void dos_print(const char* text);
// Function 4Ch.
[[noreturn]] void dos_exit(uint8_t code);
// Functions 35h and 25h.
FarPointer dos_get_vector(uint8_t number);
void dos_set_vector(uint8_t number, FarPointer handler);
// Functions 2Dh and 2Bh.
void dos_set_time(uint8_t hours, uint8_t minutes, uint8_t seconds, uint8_t hundredths);
void dos_set_date(uint16_t year, uint8_t month, uint8_t day);

}  // namespace pc
