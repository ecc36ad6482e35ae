// The native program's sound tables: libadplug's OPL2 cores
// (opl_core.cpp) and FluidSynth, no MPU-401, or an ALSA port
// (midi_target.cpp).
#pragma once

#include <span>

#include "host/sound/midi_target.h"
#include "host/sound/opl_core.h"
#include "host/sound/sound_tables.h"

namespace host::sound {

std::span<const OplCoreKind> native_opl_cores();
std::span<const MidiTargetKind> native_midi_targets();
SoundTables native_sound_tables();

}  // namespace host::sound
