// The sound of a headless run: --wav, --midi-capture and --opl-capture, with
// the devices that --opl, --midi and --soundfont choose.
#pragma once

#include "host/render/headless.h"

namespace host {

// Attaches what the options ask for. A device that cannot be had gets a
// one-line message on stderr and the run goes on with the others.
void attach_sound(HeadlessRun& run);

}  // namespace host
