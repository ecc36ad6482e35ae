/*
 * Pairs the native OPL cores and MIDI targets in one SoundTables.
 */
#include "host/sound/native/native_sound_tables.h"
#include "host/sound/sound_tables.h"

namespace host::sound {

SoundTables native_sound_tables() { return {native_opl_cores(), native_midi_targets()}; }

}  // namespace host::sound
