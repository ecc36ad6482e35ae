// The native machine's way out of a program: a long jump back to the frame
// that entered it, as DOS discards a program's stack at its exit.
#include <csetjmp>
#include <memory>

#include "pc/emulated/long_jump_exit.h"
#include "pc/emulated/machine.h"

namespace emulated {

namespace {

class LongJumpExit : public ProgramExit {
 public:
  void enter(void (*entry)()) override {
    if (setjmp(exit_point_) == 0) entry();
  }
  [[noreturn]] void leave(int) override { std::longjmp(exit_point_, 1); }

 private:
  std::jmp_buf exit_point_{};
};

}  // namespace

std::unique_ptr<ProgramExit> make_long_jump_exit() { return std::make_unique<LongJumpExit>(); }

Machine::Machine(MachineSetup setup) : Machine(std::move(setup), make_long_jump_exit()) {}

}  // namespace emulated
