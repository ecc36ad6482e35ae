// Frames written on the pipe's own thread: every byte arrives in order, a
// frame handed over is written before close() returns, and a reader that
// has gone away is reported by a later send() or by close().
#include "host/capture/frame_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>
#include <vector>

namespace {

using host::capture::FramePipe;

struct NonBlockingPipe {
  int read = -1, write = -1;
  NonBlockingPipe() {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    read = ends[0];
    write = ends[1];
    fcntl(write, F_SETFL, fcntl(write, F_GETFL) | O_NONBLOCK);
  }
};

std::vector<uint8_t> frame_of(size_t size, int seed) {
  std::vector<uint8_t> frame(size);
  for (size_t i = 0; i < size; ++i) frame[i] = static_cast<uint8_t>(i * 7 + seed);
  return frame;
}

TEST(FramePipe, EveryByteArrivesInOrder) {
  NonBlockingPipe ends;
  // Larger than the pipe, so that writes wait on the reader.
  const std::vector<std::vector<uint8_t>> frames = {frame_of(300000, 1), frame_of(300000, 2), frame_of(5, 3)};
  std::vector<uint8_t> expected, got;
  for (const auto& frame : frames) expected.insert(expected.end(), frame.begin(), frame.end());
  std::thread reader([&] {
    uint8_t buffer[4096];
    for (ssize_t n; (n = read(ends.read, buffer, sizeof buffer)) > 0;) got.insert(got.end(), buffer, buffer + n);
    close(ends.read);
  });
  {
    FramePipe pipe(ends.write);
    // The frames alternate between two buffers, as the video writer's do.
    std::vector<uint8_t> buffers[2];
    for (size_t k = 0; k < frames.size(); ++k) {
      buffers[k % 2] = frames[k];
      ASSERT_TRUE(pipe.send(buffers[k % 2]));
    }
    EXPECT_TRUE(pipe.close());
    EXPECT_EQ(pipe.failure(), 0);
  }
  reader.join();
  EXPECT_EQ(got, expected);
}

TEST(FramePipe, AReaderThatHasGoneIsReported) {
  NonBlockingPipe ends;
  close(ends.read);
  FramePipe pipe(ends.write);
  const auto frame = frame_of(1000, 0);
  EXPECT_TRUE(pipe.send(frame));  // taken; its write fails on the thread
  const auto other = frame_of(1000, 1);
  EXPECT_FALSE(pipe.send(other));
  EXPECT_EQ(pipe.failure(), EPIPE);
  EXPECT_FALSE(pipe.close());
  EXPECT_FALSE(pipe.close());
}

}  // namespace
