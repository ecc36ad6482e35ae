// The window backend: the intro in a window, in real time, with sound. Its
// clock is the audio device's (an audio clock) or, without one, the host's
// (a wall clock); its presenter is the window; its keys are the window's.
#pragma once

#include <functional>
#include <string>

#include "host/core/clock.h"
#include "host/core/idler.h"
#include "host/core/options.h"

namespace host {

// What a test may give the window instead of its own: a clock of the
// test's (it keeps it), given the window's idler so that the window's
// events are still handled while the intro waits; and where the closing
// text goes.
struct PlayerHooks {
  std::function<Clock&(Idler& idler)> clock;
  std::function<void(const std::string&)> console;
};

// Returns the process exit code.
int run_player(const Options& options, const PlayerHooks& hooks = {});

}  // namespace host
