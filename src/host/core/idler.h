// What a backend does while the intro waits for time to pass on a clock
// that the host's own time drives: handle its events (a window's keys)
// until a deadline, or until woken from another thread (the audio
// callback after a tick).
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace host {

class Idler {
 public:
  using Deadline = std::chrono::steady_clock::time_point;
  virtual ~Idler() = default;
  // Returns at `deadline`, after wake(), or sooner.
  virtual void idle_until(Deadline deadline) = 0;
  // From any thread.
  virtual void wake() = 0;
};

// A backend with no events of its own: sleeps.
class SleepingIdler : public Idler {
 public:
  void idle_until(Deadline deadline) override {
    std::unique_lock<std::mutex> held(mutex_);
    woken_.wait_until(held, deadline, [this] { return awake_; });
    awake_ = false;
  }
  void wake() override {
    {
      std::lock_guard<std::mutex> held(mutex_);
      awake_ = true;
    }
    woken_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool awake_ = false;
};

}  // namespace host
