// A second thread for the sound: it runs one job at a time while the
// caller does its own part, and the caller waits for it before using what
// the job made.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace host::sound {

class RenderWorker {
 public:
  RenderWorker();
  ~RenderWorker();
  RenderWorker(const RenderWorker&) = delete;
  RenderWorker& operator=(const RenderWorker&) = delete;

  // Starts `job` on the worker; the one before must have been waited for.
  void start(std::function<void()> job);
  // Returns once the job has run.
  void wait();

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace host::sound
