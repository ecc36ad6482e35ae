#include "host/sound/midi_target.h"
#include "host/sound/native/native_sound_tables.h"

#include "host/sound/native/midi_port.h"
#include "host/sound/native/midi_synth.h"

namespace host::sound {

namespace {

std::unique_ptr<MidiDevice> make_synth(const MidiRequest& request, std::string& message) {
  return make_midi_synth(request.rate, request.sound_font, message);
}

std::unique_ptr<MidiDevice> make_port(const MidiRequest& request, std::string& message) {
  return open_midi_port(request.target, message);
}

// A sequencer address such as 128:0, or a word of a port's name. Neither
// need be there yet: the port is looked for when the run starts, and a run
// without it goes on without General MIDI. Only digits and colons that make
// no address are refused.
bool takes_port(std::string_view target) {
  if (target.empty()) return false;
  if (target.find_first_not_of("0123456789:") != std::string_view::npos) return true;
  const size_t colon = target.find(':');
  return colon != std::string_view::npos && colon != 0 && colon + 1 != target.size() &&
         target.find(':', colon + 1) == std::string_view::npos;
}

constexpr MidiTargetKind kMidiTargets[] = {
    {"synth", make_synth, "FluidSynth with a General MIDI sound font", nullptr},
    {"none", nullptr, "no MPU-401 at all", nullptr},
    {"CLIENT:PORT", make_port, "an ALSA sequencer port, such as 128:0, or a word of its name", takes_port},
};

}  // namespace

std::span<const MidiTargetKind> native_midi_targets() { return kMidiTargets; }

}  // namespace host::sound
