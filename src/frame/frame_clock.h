// The 50 Hz frame clock on the timer interrupt.
#pragma once

#include <stdint.h>

#include "pc/types.h"

// Counted up by the timer interrupt only; the frame loop reads it.
extern volatile uint16_t TickCounter;
// The previous handler of interrupt 08h: offset, then segment.
extern pc::FarPointer SavedTimerVector;

// 1,193,182 Hz / 23,863 = 50.0013 ticks a second.
constexpr uint16_t kFrameClockDivisor = 0x5D37;

void timer_install();
void timer_interrupt();
void timer_restore();

// One read of the counter that a tick cannot split.
inline uint16_t read_tick_counter() { return __atomic_load_n(&TickCounter, __ATOMIC_RELAXED); }
