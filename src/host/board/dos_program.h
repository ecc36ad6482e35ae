// The DOS program this build made (STORMHBR.COM), carried in the native
// program, so that --make-com needs no compiler.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

// Empty when the build had no real-mode compiler.
std::vector<uint8_t> built_dos_program();

}  // namespace host
