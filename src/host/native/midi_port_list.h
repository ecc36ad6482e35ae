// --midi list: the ALSA sequencer's ports that take MIDI, one a line.
#pragma once

#include <cstdio>

namespace host {

// Prints "client:port  name" for each port on `out`. Returns the exit code:
// 0, or 1 after a one-line message on `err` when there is no sequencer.
int print_midi_ports(std::FILE* out, std::FILE* err);

}  // namespace host
