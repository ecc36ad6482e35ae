// The progress line of a headless run: frames done, seconds of intro and
// speed, redrawn on standard error a few times a second while the run goes,
// and cleared before the intro prints its closing text. Only on a terminal.
#pragma once

#include "host/render/headless.h"

namespace host {

void attach_progress(HeadlessRun& run);

}  // namespace host
