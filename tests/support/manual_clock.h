// A clock that the test moves: the program waits at each frame until the
// test lets a tick go, handling the backend's events meanwhile, and the
// test waits until the program has taken what it let go. Frame k ends after
// tick k - 1, as on any virtual clock.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "host/core/clock.h"
#include "host/core/idler.h"

namespace testing_support {

class ManualClock : public host::Clock {
 public:
  explicit ManualClock(host::Idler& idler) : idler_(idler) {}

  host::ClockKind kind() const override { return host::ClockKind::kVirtual; }
  void wait(emulated::Machine& machine) override;

  // From the test's thread: lets `ticks` more ticks go.
  void allow(long ticks);
  // Until the program has taken every tick let go and waits again (or has
  // ended), or `limit` has passed; true if it has.
  bool settle(std::chrono::milliseconds limit = std::chrono::seconds(30));
  // Until the waiting program has handled its events `rounds` more times
  // (a key sent to the window has been taken), or `limit` has passed.
  bool pumped(int rounds = 2, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // From the test's thread, before the run ends: no wait holds it any more.
  void release();
  // The program has ended: nothing waits any more.
  void ended();

 private:
  host::Idler& idler_;
  std::mutex mutex_;
  std::condition_variable changed_;
  long allowed_ = 0;
  long taken_ = 0;
  long waits_ = 0;
  long rounds_ = 0;
  bool free_ = false;
  bool ended_ = false;
};

}  // namespace testing_support
