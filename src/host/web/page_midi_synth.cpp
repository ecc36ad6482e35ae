// The MIDI target table of the page: its SoundFont synthesizer, reached
// through two imports, or none. The engine calls the synthesizer at the
// same sample positions as FluidSynth natively, and the synthesizer gets
// the same settings (synth_settings.h) at the start and after a reset.
#include <vector>

#include "host/sound/midi_target.h"
#include "host/sound/mix_levels.h"
#include "host/sound/synth_settings.h"
#include "host/web/js_imports.h"
#include "host/web/page_sound_tables.h"

namespace host::sound {

namespace {

class PageSynth : public MidiDevice {
 public:
  PageSynth() { give_settings(); }

  void message(std::span<const uint8_t> bytes) override {
    web_midi_message(bytes.data(), bytes.size());
    if (resets_synth_settings(bytes)) give_settings();
  }
  bool renders() const override { return true; }
  // The synthesizer's own output, brought to the mix's level (in double, as
  // a float's product is rounded once).
  void render(float* left, float* right, size_t frames) override {
    raw_left_.assign(frames, 0.0f);
    raw_right_.assign(frames, 0.0f);
    web_midi_render(raw_left_.data(), raw_right_.data(), frames);
    for (size_t i = 0; i < frames; ++i) {
      left[i] = static_cast<float>(static_cast<double>(left[i]) + static_cast<double>(raw_left_[i]) * kPageSynthLevel);
      right[i] =
          static_cast<float>(static_cast<double>(right[i]) + static_cast<double>(raw_right_[i]) * kPageSynthLevel);
    }
  }

 private:
  void give_settings() {
    for (const auto& setting : synth_setting_messages()) web_midi_message(setting.data(), setting.size());
  }
  std::vector<float> raw_left_, raw_right_;
};

// The page has loaded its sound font before it asks for the synthesizer.
std::unique_ptr<MidiDevice> make_page_synth(const MidiRequest&, std::string&) {
  return std::make_unique<PageSynth>();
}

constexpr MidiTargetKind kMidiTargets[] = {
    {"synth", make_page_synth, "the page's SoundFont synthesizer", nullptr},
    {"none", nullptr, "no MPU-401 at all", nullptr},
};

}  // namespace

std::span<const MidiTargetKind> page_midi_targets() { return kMidiTargets; }

}  // namespace host::sound
