// The player: the intro in a window, in real time, with sound.
#pragma once

#include "host/options.h"

namespace host {

// Returns the process exit code.
int run_player(const Options& options);

}  // namespace host
