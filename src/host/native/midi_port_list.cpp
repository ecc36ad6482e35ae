/*
 * Asks the sound code for the MIDI ports and prints them as two columns, the addresses padded to
 * the longest one.
 */
#include "host/native/midi_port_list.h"

#include <algorithm>
#include <string>

#include "host/sound/native/midi_port.h"

namespace host {

int print_midi_ports(std::FILE* out, std::FILE* err) {
  std::string error;
  const auto ports = sound::midi_output_ports(error);
  if (!error.empty()) {
    std::fprintf(err, "stormharbour: %s: no MIDI ports to list\n", error.c_str());
    return 1;
  }
  size_t width = 0;
  for (const auto& port : ports) width = std::max(width, port.address.size());
  for (const auto& port : ports)
    std::fprintf(out, "%-*s  %s\n", static_cast<int>(width), port.address.c_str(), port.name.c_str());
  // An empty list is no failure: the note goes to err and the exit code stays 0.
  if (ports.empty()) std::fprintf(err, "stormharbour: the ALSA sequencer has no MIDI ports\n");
  return 0;
}

}  // namespace host
