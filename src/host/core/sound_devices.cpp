#include "host/core/sound_devices.h"

namespace host {

const sound::MidiTargetKind* chosen_midi_target(const Options& options, const sound::SoundTables& tables) {
  if (options.midi_target.empty()) return &tables.midi_targets.front();
  return sound::find_midi_target(tables, options.midi_target);
}

std::unique_ptr<sound::SoundEngine> make_sound_engine(const Options& options, const sound::SoundTables& tables,
                                                      std::vector<std::string>& messages) {
  const uint32_t rate = sound::kDefaultRate;
  // parse_options checked the names; one it did not see falls back to the
  // default core, or to no MIDI target.
  const sound::OplCoreKind* core = sound::find_opl_core(tables, options.opl_core);
  if (!core) core = &tables.opl_cores.front();
  const sound::MidiTargetKind* target = chosen_midi_target(options, tables);

  std::unique_ptr<sound::MidiDevice> midi;
  if (target && target->make) {
    std::string message;
    midi = target->make({rate, options.midi_target, options.soundfont}, message);
    if (!message.empty()) messages.push_back(message);
  }
  return std::make_unique<sound::SoundEngine>(rate, core->make(rate), std::move(midi));
}

}  // namespace host
