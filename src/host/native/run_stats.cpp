#include "host/native/run_stats.h"

#include <time.h>

#include <cstdio>

namespace host {

namespace {

// Processor time of the calling thread.
double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

RunStats::RunStats()
    : wall_start_(std::chrono::steady_clock::now()), cpu_start_(std::clock()), foreground_start_(thread_seconds()) {}

void RunStats::print(long frames, uint64_t ticks) const {
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start_).count();
  const double cpu = static_cast<double>(std::clock() - cpu_start_) / CLOCKS_PER_SEC;
  const double foreground = thread_seconds() - foreground_start_;
  auto share = [wall](double seconds) { return wall > 0 ? 100.0 * seconds / wall : 0.0; };
  std::fprintf(stderr,
               "stormharbour: %ld frames, %llu ticks in %.2f s; processor time %.2f s (%.1f%% of a core), "
               "of it the foreground %.2f s (%.1f%%)\n",
               frames, static_cast<unsigned long long>(ticks), wall, cpu, share(cpu), foreground, share(foreground));
}

}  // namespace host
