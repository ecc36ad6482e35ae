// The native machine's way out of a program (long_jump_exit.cpp), for an
// owner that makes its machine with a ProgramExit of its choosing.
#pragma once

#include <memory>

#include "pc/emulated/program_exit.h"

namespace emulated {

std::unique_ptr<ProgramExit> make_long_jump_exit();

}  // namespace emulated
