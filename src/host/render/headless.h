// The headless renderer: no window, no audio device, a virtual clock that
// moves one tick per frame wait, as fast as the machine allows.
#pragma once

#include "host/core/options.h"

namespace host {

// Runs the intro for the frames the options ask for and writes what they
// ask for. Returns the process exit code.
int run_headless(const Options& options);

}  // namespace host
