// The processor and the program's place in memory.
#pragma once

#include <stdint.h>

#include "pc/types.h"

namespace pc {

void interrupts_off();
void interrupts_on();

// The vector that makes a hardware interrupt run `handler` with interrupts
// held off; the handler returns normally and the machine restores the
// interrupted state.
FarPointer interrupt_handler(void (*handler)());

// Called by every busy wait of the intro on each pass. A real PC has
// nothing to do here; an emulated one lets time pass.
void idle();

// The segment number the program was loaded at.
uint16_t program_segment();
// Moves the stack to the top of the work segment (segment + 0x1000,
// offset 0xFFFE).
void move_stack_to_work_segment();

}  // namespace pc
