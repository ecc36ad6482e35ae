#include "host/render/progress.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "frame/frame_clock.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRedrawEvery = std::chrono::milliseconds(250);
constexpr double kTimerInputHz = 1193182.0;
constexpr char kClearLine[] = "\r\033[K";

void write_text(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Counts frames by the machine's ticks, one a frame in a headless run, read
// from a thread of its own so the run needs no picture for it.
class ProgressLine {
 public:
  ProgressLine(emulated::Machine& machine, long total)
      : machine_(machine), total_(total), start_(Clock::now()), thread_([this] { draw_until_stopped(); }) {}
  ~ProgressLine() { end(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Stops the redraws and takes the line off the terminal.
  void end() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      stopped_ = true;
    }
    wake_.notify_one();
    thread_.join();
    if (drawn_) write_text(kClearLine);
  }

 private:
  void draw_until_stopped() {
    std::unique_lock<std::mutex> hold(mutex_);
    while (!wake_.wait_for(hold, kRedrawEvery, [this] { return stopped_; })) draw();
  }

  void draw() {
    // The foreground may hold the machine for a while (or be waiting for
    // this thread to end): then skip this redraw rather than wait.
    if (!machine_.lock.try_lock()) return;
    const uint64_t ticks = machine_.ticks_delivered();
    machine_.lock.unlock();

    const long frames = ticks < static_cast<uint64_t>(total_) ? static_cast<long>(ticks) : total_;
    const double intro_seconds = static_cast<double>(frames) * kFrameClockDivisor / kTimerInputHz;
    const double wall_seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    char line[128];
    std::snprintf(line, sizeof line, "\rstormharbour: frame %ld/%ld, %.1f s of intro, %.1fx real time\033[K", frames,
                  total_, intro_seconds, wall_seconds > 0 ? intro_seconds / wall_seconds : 0.0);
    write_text(line);
    drawn_ = true;
  }

  emulated::Machine& machine_;
  const long total_;
  const Clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopped_ = false;
  bool drawn_ = false;
  std::thread thread_;
};

}  // namespace

void attach_progress(HeadlessRun& run) {
  if (!isatty(STDERR_FILENO) || !run.options.frames) return;
  auto line = std::make_shared<ProgressLine>(run.machine, *run.options.frames);
  // The last frame comes before the closing text, which must not land on
  // the progress line; finish covers a run that never showed a picture.
  run.last_frame.push_back([line](const emulated::Picture&) { line->end(); });
  run.finish.push_back([line] {
    line->end();
    return std::string();
  });
}

}  // namespace host
