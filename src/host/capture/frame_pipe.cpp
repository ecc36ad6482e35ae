/*
 * Hands frames one at a time to a writer thread through a single pointer. frame_ is set by send()
 * and cleared by write_frames() when its write has ended; mutex_ guards it together with closing_
 * and failure_, and changed_ wakes whichever side is waiting. The frame is not copied here, so the
 * caller's vector must outlive the write.
 */
#include "host/capture/frame_pipe.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "host/capture/child_process.h"

namespace host::capture {

FramePipe::FramePipe(int fd) : fd_(fd) {
  // The writer takes no signals: the stop signals are the run's to handle,
  // and write_all sees them through the stop watch.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  // A new thread inherits its creator's signal mask, so the signals must be blocked before this
  // line.
  writer_ = std::thread([this] { write_frames(); });
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

FramePipe::~FramePipe() { close(); }

bool FramePipe::send(const std::vector<uint8_t>& frame) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return frame_ == nullptr; });
  if (failure_ != 0 || closing_) return false;
  frame_ = &frame;
  changed_.notify_all();
  return true;
}

bool FramePipe::close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closing_ && !writer_.joinable()) return failure_ == 0;
    closing_ = true;
    changed_.notify_all();
  }
  if (writer_.joinable()) writer_.join();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  return failure_ == 0;
}

int FramePipe::failure() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failure_;
}

void FramePipe::write_frames() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return frame_ != nullptr || closing_; });
    // A frame in hand is written even when closing_ is set.
    if (frame_ == nullptr) return;
    const std::vector<uint8_t>& frame = *frame_;
    lock.unlock();
    const bool written = write_all(fd_, frame.data(), frame.size());
    // Saved before lock.lock(), which could change errno.
    const int why = errno;
    lock.lock();
    if (!written) failure_ = why;
    frame_ = nullptr;
    changed_.notify_all();
    if (!written) return;
  }
}

}  // namespace host::capture
