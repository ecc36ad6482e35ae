// The progress line of a headless run: frames done, seconds of intro and
// speed, redrawn on standard error a few times a second while the run goes,
// and cleared before the intro prints its closing text. Only on a terminal.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <thread>


namespace host {

// Drawn from a thread of its own, from what the foreground hands it at the
// end of each frame: the thread never waits for the machine, which the
// foreground holds for most of a run that renders sound.
class ProgressLine {
 public:
  explicit ProgressLine(long total);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // From the foreground: `frames` done, at `tick_period` timer clocks each.
  void frame_done(long frames, uint32_t tick_period) {
    frames_.store(frames, std::memory_order_relaxed);
    tick_period_.store(tick_period, std::memory_order_relaxed);
  }
  // Stops the redraws and takes the line off the terminal.
  void end();

 private:
  using Clock = std::chrono::steady_clock;
  void draw_until_stopped();
  void draw();

  const long total_;
  std::atomic<long> frames_{0};
  std::atomic<uint32_t> tick_period_{0};
  const Clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopped_ = false;
  bool drawn_ = false;
  std::thread thread_;
};

}  // namespace host
