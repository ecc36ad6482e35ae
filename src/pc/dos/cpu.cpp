// The processor and the program's place in memory on a real PC.
#include "pc/cpu.h"

#include "pc/dos/far_memory.h"
#include "pc/dos/test_build.h"

// The INT 08h entry (interrupt_stub.S) calls dos_interrupt_entry on a stack
// of its own, with DS, ES and SS on the program's segment.
extern "C" void dos_interrupt_stub();
extern "C" void dos_interrupt_entry();

namespace {
void (*InterruptTarget)() = nullptr;
}  // namespace

extern "C" void dos_interrupt_entry() {
  pc::dos::on_tick();
  InterruptTarget();
}

namespace pc {

void interrupts_off() { asm volatile("cli" : : : "memory"); }
void interrupts_on() { asm volatile("sti" : : : "memory"); }

// The intro installs one handler, the timer's; the stub serves it.
FarPointer interrupt_handler(void (*handler)()) {
  InterruptTarget = handler;
  return {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&dos_interrupt_stub)), dos::code_segment()};
}

// Nothing to wait for: the timer interrupt changes the counter by itself.
void idle() { asm volatile("" : : : "memory"); }

uint16_t program_segment() { return dos::code_segment(); }

// The compiled code addresses locals through SS as if it were DS, so the
// stack cannot leave the program's segment: it stays at the top of it, where
// DOS put it (offset 0xFFFE), and the linker keeps that room free of code
// and data. The work segment's top is simply left unused.
void move_stack_to_work_segment() {}

}  // namespace pc
