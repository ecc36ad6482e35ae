// The sound of a headless run: --wav, --midi-capture and --opl-capture, with
// the devices that --opl, --midi and --soundfont choose.
#pragma once

#include "host/headless.h"
#include "host/sound/sound_engine.h"

namespace host {

// The devices that --opl, --midi and --soundfont choose, for any host.
sound::SoundConfig sound_config(const Options& options);

// Attaches what the options ask for. A device that cannot be had gets a
// one-line message on stderr and the run goes on with the others.
void attach_sound(HeadlessRun& run);

}  // namespace host
