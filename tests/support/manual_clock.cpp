/*
 * Lets a test thread release a program's ticks one by one. Both sides share counters under one
 * mutex: allow() raises the limit, wait() takes a tick or keeps idling, and settle() and pumped()
 * sleep until the counters show the progress asked for.
 */
#include "support/manual_clock.h"

namespace testing_support {

void ManualClock::wait(emulated::Machine& machine) {
  {
    std::lock_guard<std::mutex> held(mutex_);
    ++waits_;
  }
  changed_.notify_all();
  for (;;) {
    {
      std::lock_guard<std::mutex> held(mutex_);
      if (free_ || taken_ < allowed_) {
        ++taken_;
        break;
      }
    }
    // Idles without the lock, so allow() and release() can get in. They do not notify; the loop
    // sees their change after at most about 5 ms of idling.
    idler_.idle_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    {
      std::lock_guard<std::mutex> held(mutex_);
      ++rounds_;
    }
    changed_.notify_all();
  }
  machine.run_until_next_tick();
}

void ManualClock::allow(long ticks) {
  std::lock_guard<std::mutex> held(mutex_);
  allowed_ += ticks;
}

bool ManualClock::settle(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> held(mutex_);
  // waits_ counts entries into wait(), taken_ those let through. After allow(3) on a fresh clock
  // this holds at taken_ 3, waits_ 4: the program is held again.
  return changed_.wait_for(held, limit, [this] { return ended_ || (taken_ == allowed_ && waits_ > taken_); });
}

bool ManualClock::pumped(int rounds, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> held(mutex_);
  const long until = rounds_ + rounds;
  return changed_.wait_for(held, limit, [&] { return ended_ || rounds_ >= until; });
}

void ManualClock::release() {
  std::lock_guard<std::mutex> held(mutex_);
  free_ = true;
}

void ManualClock::ended() {
  {
    std::lock_guard<std::mutex> held(mutex_);
    ended_ = true;
  }
  changed_.notify_all();
}

}  // namespace testing_support
