// How the machine enters a program and leaves it again when the program ends
// through DOS (or its owner halts it) from deep inside its own calls. The
// native machine jumps back to where it entered (long_jump_exit.cpp); a web
// page keeps the program's stack paused for good instead.
#pragma once

namespace emulated {

class ProgramExit {
 public:
  virtual ~ProgramExit() = default;
  // Calls `entry`; comes back when it returns or when leave() is called
  // inside it.
  virtual void enter(void (*entry)()) = 0;
  // Ends the program that enter() started; `exit_code` is what the program
  // gave DOS, or kHalted.
  [[noreturn]] virtual void leave(int exit_code) = 0;
};

// The exit code of a run that the machine's owner halted.
inline constexpr int kHalted = -1;

}  // namespace emulated
