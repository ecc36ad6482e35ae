/*
 * Turns elapsed monotonic time into machine time counted from construction, and advances the
 * machine once its next timer tick is due.
 */
#include "host/play/clock_ticks.h"

#include <algorithm>
#include <thread>

namespace host {

ClockTicks::ClockTicks(emulated::Machine& machine)
    : machine_(machine), start_(std::chrono::steady_clock::now()), start_time_(machine.now()) {}

uint64_t ClockTicks::machine_time_now() const {
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_);
  return start_time_ + static_cast<uint64_t>(elapsed.count()) * emulated::kPitHz / 1000000000ull;
}

void ClockTicks::wait(std::chrono::microseconds longest) {
  const uint64_t now = machine_time_now();
  if (machine_.pit.next_tick <= now) {
    machine_.advance_to(now);
    return;
  }
  // The division rounds down, so the added microsecond avoids waking early: 100 units give 83,
  // slept as 84.
  const auto until_tick = std::chrono::microseconds((machine_.pit.next_tick - now) * 1000000ull / emulated::kPitHz + 1);
  std::this_thread::sleep_for(std::min(until_tick, longest));
  // `longest` may have ended the sleep before the tick, so the clock is read again.
  const uint64_t later = machine_time_now();
  if (machine_.pit.next_tick <= later) machine_.advance_to(later);
}

}  // namespace host
