// The sound's second thread in a browser build, which has no threads: the
// job runs when the caller waits for it, so the engine renders exactly the
// same samples, one part after the other.
#include "host/sound/render_worker.h"

namespace host::sound {

RenderWorker::RenderWorker() = default;

// A job that was never waited for is dropped, as the thread's last one is.
RenderWorker::~RenderWorker() { stopping_ = true; }

void RenderWorker::start(std::function<void()> job) {
  if (stopping_) return;
  job_ = std::move(job);
  busy_ = true;
}

void RenderWorker::wait() {
  if (!busy_) return;
  busy_ = false;
  auto job = std::move(job_);
  job();
}

void RenderWorker::loop() {}

}  // namespace host::sound
