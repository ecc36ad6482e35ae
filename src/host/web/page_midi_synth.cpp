// The MIDI target table of a browser build: the page's SoundFont
// synthesizer, reached through two imports, or none. The engine calls the
// synthesizer at the same sample positions as FluidSynth natively.
#include "host/sound/midi_target.h"
#include "host/web/js_imports.h"

namespace host::sound {

namespace {

class PageSynth : public MidiDevice {
 public:
  void message(std::span<const uint8_t> bytes) override { web_midi_message(bytes.data(), bytes.size()); }
  bool renders() const override { return true; }
  void render(float* left, float* right, size_t frames) override { web_midi_render(left, right, frames); }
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

std::span<const MidiTargetKind> midi_targets() { return kMidiTargets; }

}  // namespace host::sound
