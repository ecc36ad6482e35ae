// The General MIDI synthesizer of a browser build: the page's SoundFont
// synthesizer, reached through two imports. The engine calls it at the same
// sample positions as FluidSynth natively.
#include "host/sound/midi_port.h"
#include "host/sound/midi_synth.h"
#include "host/web/js_imports.h"

namespace host::sound {

namespace {

class PageSynth : public MidiDevice {
 public:
  void message(std::span<const uint8_t> bytes) override { web_midi_message(bytes.data(), bytes.size()); }
  bool renders() const override { return true; }
  void render(float* left, float* right, size_t frames) override { web_midi_render(left, right, frames); }
};

}  // namespace

// The page fetches the sound font itself; it asks for the synthesizer only
// once the font is loaded.
std::string default_sound_font() { return "page"; }

std::unique_ptr<MidiDevice> make_midi_synth(uint32_t, const std::string&, std::string&) {
  return std::make_unique<PageSynth>();
}

std::unique_ptr<MidiDevice> open_midi_port(const std::string& target, std::string& message) {
  message = "a web page has no MIDI port '" + target + "'";
  return nullptr;
}

}  // namespace host::sound
