#include "host/core/sound_devices.h"

#include "host/sound/midi_target.h"
#include "host/sound/opl_core.h"

namespace host {

std::unique_ptr<sound::SoundEngine> make_sound_engine(const Options& options, std::vector<std::string>& messages) {
  const uint32_t rate = sound::kDefaultRate;
  // parse_options checked the names; one it did not see falls back to the
  // default core, or to no MIDI target.
  const sound::OplCoreKind* core = sound::find_opl_core(options.opl_core);
  if (!core) core = &sound::opl_cores().front();
  const sound::MidiTargetKind* target = sound::find_midi_target(options.midi_target);

  std::unique_ptr<sound::MidiDevice> midi;
  if (target && target->make) {
    std::string message;
    midi = target->make({rate, options.midi_target, options.soundfont}, message);
    if (!message.empty()) messages.push_back(message);
  }
  return std::make_unique<sound::SoundEngine>(rate, core->make(rate), std::move(midi));
}

}  // namespace host
