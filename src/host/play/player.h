// The player: the intro in a window, in real time, with sound.
#pragma once

#include "host/core/options.h"

namespace host {

// Returns the process exit code.
int run_player(const Options& options);

}  // namespace host
