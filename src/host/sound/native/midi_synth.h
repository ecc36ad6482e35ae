// The General MIDI synthesizer: FluidSynth with a sound font.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/sound/midi_device.h"

namespace host::sound {

// The system's General MIDI sound font, or an empty string if none is there.
std::string default_sound_font();

// A synthesizer at `rate` with the sound font at `path` (empty: the
// system's). Without a usable sound font, returns nothing and sets a
// one-line `message`.
std::unique_ptr<MidiDevice> make_midi_synth(uint32_t rate, const std::string& path, std::string& message);

}  // namespace host::sound
