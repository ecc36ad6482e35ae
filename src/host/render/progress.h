// The progress line of a headless run: frames done, seconds of intro and
// speed, redrawn on standard error a few times a second while the run goes,
// and cleared before the intro prints its closing text. Only on a terminal.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "pc/emulated/machine.h"

namespace host {

// Counts frames by the machine's ticks, one a frame in a headless run, read
// from a thread of its own so the run needs no picture for it.
class ProgressLine {
 public:
  ProgressLine(emulated::Machine& machine, long total);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Stops the redraws and takes the line off the terminal.
  void end();

 private:
  using Clock = std::chrono::steady_clock;
  void draw_until_stopped();
  void draw();

  emulated::Machine& machine_;
  const long total_;
  const Clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopped_ = false;
  bool drawn_ = false;
  std::thread thread_;
};

}  // namespace host
