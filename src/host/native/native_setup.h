// The native program's entries for a run (intro_run.h): libadplug's OPL2
// cores and its General MIDI targets, its outputs as files, the console on
// standard output, the host's local time, the program's exit by a long
// jump, and stop signals as a key. A backend adds its clock and presenter.
#pragma once

#include "host/core/intro_run.h"

namespace host {

RunSetup native_run_setup(const Options& options);

}  // namespace host
