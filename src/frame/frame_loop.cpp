#include "frame/frame_loop.h"

#include "effects/sand.h"
#include "effects/typewriter.h"
#include "frame/frame_clock.h"
#include "frame/shut_down.h"
#include "pc/bios.h"
#include "pc/cpu.h"
#include "pc/program_variable.h"

PROGRAM_VARIABLE uint16_t LastSeenTick = 0x1234;

namespace {
constexpr int kWriterStepsPerFrame = 3;
}  // namespace

// Ticks that pass while a frame runs are not made up: however many came,
// one frame follows.
void wait_next_tick() {
  while (read_tick_counter() == LastSeenTick) pc::idle();
  LastSeenTick = read_tick_counter();
}

bool key_waiting() { return pc::bios_keyboard_head() != pc::bios_keyboard_tail(); }

void frame_loop() {
  for (;;) {
    wait_next_tick();
    sand_step();
    for (int i = 0; i < kWriterStepsPerFrame; ++i) writer_step();
    if (key_waiting()) shut_down();
  }
}
