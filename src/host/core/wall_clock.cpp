/*
 * Maps the time passed on the host's steady clock to machine time and advances the machine to it,
 * idling first when no tick is due yet.
 */
#include "host/core/wall_clock.h"

namespace host {

uint64_t WallClock::machine_time_now() const {
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_);
  return *start_time_ + static_cast<uint64_t>(elapsed.count()) * emulated::kPitHz / 1000000000ull;
}

void WallClock::wait(emulated::Machine& machine) {
  if (!start_time_) {
    start_ = std::chrono::steady_clock::now();
    start_time_ = machine.now();
  }
  const uint64_t now = machine_time_now();
  if (machine.next_tick_time() <= now) {
    machine.advance_to(now);
    return;
  }
  // The division truncates, so one microsecond more keeps the wait from ending just before the
  // tick.
  const auto until_tick =
      std::chrono::microseconds((machine.next_tick_time() - now) * 1000000ull / emulated::kPitHz + 1);
  idler_.idle_until(std::chrono::steady_clock::now() + until_tick);
  const uint64_t later = machine_time_now();
  if (machine.next_tick_time() <= later) machine.advance_to(later);
}

}  // namespace host
