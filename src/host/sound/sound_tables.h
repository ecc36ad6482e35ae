// The sound devices a build has: its OPL2 cores and its General MIDI
// targets, each a table whose first entry is the default. The options,
// --help and the session read the tables a backend passes them: the native
// program libadplug's cores and FluidSynth, ALSA ports; a page its own.
#pragma once

#include <span>
#include <string_view>

#include "host/sound/midi_target.h"
#include "host/sound/opl_core.h"

namespace host::sound {

struct SoundTables {
  std::span<const OplCoreKind> opl_cores;
  std::span<const MidiTargetKind> midi_targets;
};

// Names compare without regard to case.
bool same_name(std::string_view a, std::string_view b);

// The core of that name, or nullptr.
const OplCoreKind* find_opl_core(const SoundTables& tables, std::string_view name);
// The target --midi `target` names, or nullptr: a kind by its name, or else
// the first kind that takes it.
const MidiTargetKind* find_midi_target(const SoundTables& tables, std::string_view target);

}  // namespace host::sound
