// The sound devices the options choose (--opl, --midi, --soundfont) from a
// backend's tables, for every backend.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/core/options.h"
#include "host/sound/sound_engine.h"
#include "host/sound/sound_tables.h"

namespace host {

// A device that cannot be had is left out with a one-line message in
// `messages`: a missing sound font or a port that does not open leaves no
// MIDI target.
std::unique_ptr<sound::SoundEngine> make_sound_engine(const Options& options, const sound::SoundTables& tables,
                                                      std::vector<std::string>& messages);

// The target the options name (the table's first when they name none), or
// nullptr for a name the table does not know.
const sound::MidiTargetKind* chosen_midi_target(const Options& options, const sound::SoundTables& tables);

}  // namespace host
