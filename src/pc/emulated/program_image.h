// The intro's variables as the program image holds them at load.
#pragma once

namespace emulated {

// Puts every PROGRAM_VARIABLE back to its load-time value.
void restore_program_image();

}  // namespace emulated
