#include "frame/frame_clock.h"

#include "music/sequencer.h"
#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/ports.h"
#include "pc/program_variable.h"

PROGRAM_VARIABLE volatile uint16_t TickCounter = 0;
PROGRAM_VARIABLE pc::FarPointer SavedTimerVector = {0, 0};

namespace {

constexpr uint8_t kTimerInterrupt = 0x08;
constexpr uint16_t kPitControl = 0x43;
constexpr uint16_t kPitChannel0 = 0x40;
constexpr uint8_t kChannel0LowHighSquareWave = 0x36;
constexpr uint16_t kPicCommand = 0x20;
constexpr uint8_t kEndOfInterrupt = 0x20;

void set_timer_divisor(uint16_t divisor) {
  pc::out8(kPitControl, kChannel0LowHighSquareWave);
  pc::out8(kPitChannel0, static_cast<uint8_t>(divisor));
  pc::out8(kPitChannel0, static_cast<uint8_t>(divisor >> 8));
}

}  // namespace

void timer_install() {
  SavedTimerVector = pc::dos_get_vector(kTimerInterrupt);
  pc::dos_set_vector(kTimerInterrupt, pc::interrupt_handler(timer_interrupt));
  set_timer_divisor(kFrameClockDivisor);
}

// Runs with interrupts held off. The tick is not passed on to the BIOS, so
// DOS's clock stands still until clock_restore.
void timer_interrupt() {
  pc::out8(kPicCommand, kEndOfInterrupt);
  __atomic_store_n(&TickCounter, static_cast<uint16_t>(TickCounter + 1), __ATOMIC_RELAXED);
  music_tick();
}

void timer_restore() {
  pc::dos_set_vector(kTimerInterrupt, SavedTimerVector);
  set_timer_divisor(0);  // 65,536: the standard 18.2 Hz
}
