// A MIDI output port of the system (the ALSA sequencer), for a synthesizer
// outside this program.
#pragma once

#include <memory>
#include <string>

#include "host/sound/midi_device.h"

namespace host::sound {

// Opens the port whose name is `target`, ends with it (such as "128:0") or
// contains it. If that cannot be done, returns nothing and sets a one-line
// `message`.
std::unique_ptr<MidiDevice> open_midi_port(const std::string& target, std::string& message);

// Whether a port of that description is there now.
bool midi_port_exists(const std::string& target);

}  // namespace host::sound
