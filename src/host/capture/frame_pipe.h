// The frames' way to ffmpeg: each frame is written to the pipe on a thread
// of its own while the run computes the next, so that the copy into the
// kernel and the waits for ffmpeg's reader are not the run's time.
//
// One frame at a time is in hand: send() waits for the frame before to be
// written. The bytes of a frame must stay as they are until the next send()
// or close() has returned.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace host::capture {

class FramePipe {
 public:
  // Takes the write end of a non-blocking pipe (see write_all).
  explicit FramePipe(int fd);
  // Closes the pipe once the frame in hand is written.
  ~FramePipe();
  FramePipe(const FramePipe&) = delete;
  FramePipe& operator=(const FramePipe&) = delete;

  // Hands a frame over once the one before is written. False when a frame
  // before could not be written: failure() says why, and this one is not sent.
  bool send(const std::vector<uint8_t>& frame);
  // Waits for the frame in hand and closes the pipe; false as for send().
  bool close();
  // The errno of the write that failed, or 0.
  int failure() const;

 private:
  void write_frames();

  int fd_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  const std::vector<uint8_t>* frame_ = nullptr;  // in hand, until written
  bool closing_ = false;
  int failure_ = 0;
  std::thread writer_;
};

}  // namespace host::capture
