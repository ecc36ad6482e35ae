// The wall kind of clock (clock.h): the host's monotonic clock delivers the
// ticks that are due, for a window without an audio device. Machine time
// and the host's time start together at the program's first wait.
#pragma once

#include <chrono>
#include <optional>

#include "host/core/clock.h"
#include "host/core/idler.h"

namespace host {

class WallClock : public Clock {
 public:
  explicit WallClock(Idler& idler) : idler_(idler) {}
  ClockKind kind() const override { return ClockKind::kWall; }
  void wait(emulated::Machine& machine) override;

 private:
  uint64_t machine_time_now() const;
  Idler& idler_;
  std::chrono::steady_clock::time_point start_;
  std::optional<uint64_t> start_time_;
};

}  // namespace host
