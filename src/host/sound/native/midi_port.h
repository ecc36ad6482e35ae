// A MIDI output port of the system (the ALSA sequencer), for a synthesizer
// outside this program.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/sound/midi_device.h"

namespace host::sound {

struct MidiPortName {
  std::string address;  // client:port, such as 128:0
  std::string name;     // the client's name and the port's, such as "FLUID Synth (1234):Synth input port (1234:0)"
};

// The sequencer's ports that take MIDI from a program, in its order. When
// there is no sequencer, returns nothing and sets a one-line `error`.
std::vector<MidiPortName> midi_output_ports(std::string& error);

// Which of `ports` --midi `target` means: the port at that address
// (client:port), or else the first whose name contains `target`, in any
// case. Names of ports of more than one client are ambiguous. If none can
// be chosen, returns nothing and sets a one-line `message`.
std::optional<size_t> choose_midi_port(const std::vector<MidiPortName>& ports, const std::string& target,
                                       std::string& message);

// Opens the port choose_midi_port() takes. If that cannot be done, returns
// nothing and sets a one-line `message`.
std::unique_ptr<MidiDevice> open_midi_port(const std::string& target, std::string& message);

}  // namespace host::sound
