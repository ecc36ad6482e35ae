/*
 * Redraws a status line on standard error from a background thread until end stops it. The
 * constructor starts that thread only on a terminal, and without it end does nothing. The counts
 * arrive through relaxed atomics; the mutex and condition variable serve only the stop.
 */
#include "host/render/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "pc/emulated/timer.h"

namespace host {

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(250);
constexpr char kClearLine[] = "\r\033[K";

// write may take only part of the text, so the loop goes on from there; an error drops the rest.
void write_text(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

ProgressLine::ProgressLine(long total) : total_(total), start_(Clock::now()) {
  if (isatty(STDERR_FILENO)) thread_ = std::thread([this] { draw_until_stopped(); });
}

ProgressLine::~ProgressLine() { end(); }

void ProgressLine::end() {
  // Also true after an earlier end, so the destructor's call does nothing then.
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stopped_ = true;
  }
  wake_.notify_one();
  thread_.join();
  // Read after the join, when the drawing thread can no longer change it.
  if (drawn_) write_text(kClearLine);
}

// The wait comes before the first draw, so a run shorter than one interval shows no line.
void ProgressLine::draw_until_stopped() {
  std::unique_lock<std::mutex> hold(mutex_);
  while (!wake_.wait_for(hold, kRedrawEvery, [this] { return stopped_; })) draw();
}

void ProgressLine::draw() {
  const long frames = std::min(frames_.load(std::memory_order_relaxed), total_);
  const uint32_t period = tick_period_.load(std::memory_order_relaxed);
  const double intro_seconds = static_cast<double>(frames) * period / emulated::kPitHz;
  const double wall_seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  char line[128];
  std::snprintf(line, sizeof line, "\rstormharbour: frame %ld/%ld, %.1f s of intro, %.1fx real time\033[K", frames,
                total_, intro_seconds, wall_seconds > 0 ? intro_seconds / wall_seconds : 0.0);
  write_text(line);
  drawn_ = true;
}

}  // namespace host
