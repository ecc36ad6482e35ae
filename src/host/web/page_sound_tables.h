// The page's sound tables (host/sound/sound_tables.h): Nuked OPL3 compiled
// from its C source (nuked_core.cpp), and the page's SoundFont synthesizer
// or no MPU-401 (page_midi_synth.cpp).
#pragma once

#include <span>

#include "host/sound/sound_tables.h"

namespace host::sound {

std::span<const OplCoreKind> page_opl_cores();
std::span<const MidiTargetKind> page_midi_targets();

}  // namespace host::sound
