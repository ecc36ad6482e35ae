// Ticks from the host's monotonic clock, for a run without an audio device:
// the same 1,193,182 Hz machine time, paced by the wall clock.
#pragma once

#include <chrono>

#include "pc/emulated/machine.h"

namespace host {

class ClockTicks {
 public:
  explicit ClockTicks(emulated::Machine& machine);
  // Delivers the ticks that are due; when none is, sleeps until the next
  // one, or at most `longest`, so that the caller stays responsive.
  void wait(std::chrono::microseconds longest);

 private:
  uint64_t machine_time_now() const;
  emulated::Machine& machine_;
  std::chrono::steady_clock::time_point start_;
  uint64_t start_time_;
};

}  // namespace host
