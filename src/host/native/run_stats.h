// --stats: the frames and ticks a run took, its wall-clock time and the
// processor time used, in total and by the foreground (the frame loop and
// the picture), in one line on standard error at the end. Both backends.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

namespace host {

class RunStats {
 public:
  // Starts the clocks; make it on the foreground thread.
  RunStats();
  void print(long frames, uint64_t ticks) const;

 private:
  std::chrono::steady_clock::time_point wall_start_;
  std::clock_t cpu_start_;
  double foreground_start_;
};

}  // namespace host
