// The intro's variables as the program image holds them at load.
#pragma once

#include <cstddef>

namespace emulated {

// Puts every PROGRAM_VARIABLE back to its load-time value.
void restore_program_image();

// Gives one variable other load-time bytes, as patching the program file
// would: every later restore puts them there. False, changing nothing, when
// the bytes do not lie within the program's variables.
bool replace_load_image(const void* variable, const void* bytes, size_t size);

}  // namespace emulated
