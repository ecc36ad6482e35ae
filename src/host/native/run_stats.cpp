#include "host/native/run_stats.h"

#include <time.h>

#include <cstdio>
#include <string>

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
  // A short run's times in milliseconds, a long one's in seconds; the share
  // of a core only where the clock's steps do not swamp it.
  auto time = [](double seconds) {
    char text[32];
    if (seconds < 10) std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000);
    else std::snprintf(text, sizeof text, "%.2f s", seconds);
    return std::string(text);
  };
  auto of_wall = [&](double seconds, const char* unit) {
    if (wall < 0.05) return std::string();
    char text[48];
    std::snprintf(text, sizeof text, " (%.1f%%%s)", share(seconds), unit);
    return std::string(text);
  };
  std::fprintf(stderr, "stormharbour: %ld frames, %llu ticks in %s; processor time %s%s, of it the foreground %s%s\n",
               frames, static_cast<unsigned long long>(ticks), time(wall).c_str(), time(cpu).c_str(),
               of_wall(cpu, " of a core").c_str(), time(foreground).c_str(), of_wall(foreground, "").c_str());
}

}  // namespace host
