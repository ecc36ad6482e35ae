/*
 * Hands jobs to one lasting thread: start() sets busy_ and wakes loop(), which runs the job and
 * clears busy_ for wait().
 */
#include "host/sound/render_worker.h"

namespace host::sound {

// thread_ is declared last, so the mutex, condition variable and flags exist before loop() uses
// them.
RenderWorker::RenderWorker() : thread_([this] { loop(); }) {}

RenderWorker::~RenderWorker() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void RenderWorker::start(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    job_ = std::move(job);
    busy_ = true;
  }
  changed_.notify_all();
}

void RenderWorker::wait() {
  std::unique_lock<std::mutex> hold(mutex_);
  changed_.wait(hold, [this] { return !busy_; });
}

void RenderWorker::loop() {
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    changed_.wait(hold, [this] { return busy_ || stopping_; });
    // A job not yet taken is dropped here.
    if (stopping_) return;
    std::function<void()> job = std::move(job_);
    hold.unlock();
    job();
    hold.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace host::sound
