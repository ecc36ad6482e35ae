/*
 * Turns the word given to --midi into a row of one constant table, whose function, where it has
 * one, later makes the device from the request. The table has static storage, so the pointers and
 * spans given out stay valid for the whole run.
 */
#include "host/sound/midi_target.h"

#include "host/sound/midi_port.h"
#include "host/sound/midi_synth.h"

namespace host::sound {

namespace {

std::unique_ptr<MidiDevice> make_synth(const MidiRequest& request, std::string& message) {
  return make_midi_synth(request.rate, request.sound_font, message);
}

std::unique_ptr<MidiDevice> make_port(const MidiRequest& request, std::string& message) {
  return open_midi_port(request.target, message);
}

// A sequencer address such as 128:0, which need not be there yet: the port
// is looked for when the run starts.
bool is_port_address(std::string_view target) {
  const size_t colon = target.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == target.size()) return false;
  // A second colon fails here as well, being neither at `colon` nor a digit: 128:0 passes, 1:2:3
  // does not.
  for (size_t i = 0; i < target.size(); ++i)
    if (i != colon && (target[i] < '0' || target[i] > '9')) return false;
  return true;
}

bool takes_port(std::string_view target) { return is_port_address(target) || midi_port_exists(std::string(target)); }

constexpr MidiTargetKind kMidiTargets[] = {
    {"synth", make_synth, "FluidSynth with a General MIDI sound font", nullptr},
    {"none", nullptr, "no MPU-401 at all", nullptr},
    {"CLIENT:PORT", make_port, "an ALSA sequencer port, such as 128:0, or a port's name", takes_port},
};

}  // namespace

std::span<const MidiTargetKind> midi_targets() { return kMidiTargets; }

const MidiTargetKind* find_midi_target(std::string_view target) {
  for (const MidiTargetKind& kind : kMidiTargets)
    if (!kind.takes && target == kind.name) return &kind;
  // The fixed names were tried first, so a port whose name contains "synth" is never chosen by
  // that word alone.
  for (const MidiTargetKind& kind : kMidiTargets)
    if (kind.takes && kind.takes(target)) return &kind;
  return nullptr;
}

}  // namespace host::sound
