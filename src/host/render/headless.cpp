// The headless backend: no window, no audio device; a virtual clock, so
// each frame wait is exactly one tick and the run goes as fast as the
// machine allows, with a progress line on a terminal.
#include "host/render/headless.h"

#include <cstdio>

#include "host/core/clock.h"
#include "host/native/native_setup.h"
#include "host/native/run_stats.h"
#include "host/render/progress.h"

namespace host {

int run_headless(const Options& options) {
  VirtualClock clock;
  RunSetup setup = native_run_setup(options);
  setup.clock = &clock;
  std::string error;
  auto run = IntroRun::open(std::move(setup), error);
  if (!run) {
    std::fprintf(stderr, "stormharbour: %s\n", error.c_str());
    return 1;
  }
  run->stop_after(*options.frames);
  ProgressLine progress(*options.frames);
  // The last frame comes before the closing text, which must not land on
  // the progress line.
  run->on_frame([&](const Frame& frame) {
    if (frame.last)
      progress.end();
    else
      progress.frame_done(frame.number, run->machine().program_tick_period());
  });

  const RunStats stats;
  int exit_code = run->run();
  progress.end();
  for (const std::string& problem : run->finish()) {
    std::fprintf(stderr, "stormharbour: %s\n", problem.c_str());
    exit_code = 1;
  }
  if (options.stats) stats.print(run->frames(), run->ticks());
  return exit_code;
}

}  // namespace host
