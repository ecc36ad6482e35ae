// The sound devices the options choose (--opl, --midi, --soundfont), for
// every backend.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/core/options.h"
#include "host/sound/sound_engine.h"

namespace host {

// A device that cannot be had is left out with a one-line message in
// `messages`: a missing sound font or a port that does not open leaves no
// MIDI target.
std::unique_ptr<sound::SoundEngine> make_sound_engine(const Options& options, std::vector<std::string>& messages);

}  // namespace host
