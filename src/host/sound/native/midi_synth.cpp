#include "host/sound/native/midi_synth.h"

#include <fluidsynth.h>
#include <glib.h>

#include <filesystem>
#include <mutex>

#include "host/sound/mix_levels.h"
#include "host/sound/native/checked_sound_font.h"
#include "host/sound/synth_settings.h"
#include "host/sound/one_line.h"

namespace host::sound {

namespace {

constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

// FluidSynth reports to stderr by default; its errors are kept for our own
// one-line message instead, and its warnings are not shown.
std::mutex g_log_mutex;
std::string g_last_error;

void keep_error(int, const char* text, void*) {
  std::lock_guard<std::mutex> hold(g_log_mutex);
  g_last_error = text ? text : "";
}
void drop(int, const char*, void*) {}

void quiet_fluidsynth_log() {
  static std::once_flag once;
  std::call_once(once, [] {
    fluid_set_log_function(FLUID_PANIC, keep_error, nullptr);
    fluid_set_log_function(FLUID_ERR, keep_error, nullptr);
    fluid_set_log_function(FLUID_WARN, drop, nullptr);
    fluid_set_log_function(FLUID_INFO, drop, nullptr);
    fluid_set_log_function(FLUID_DBG, drop, nullptr);
    // The sound font loader (libinstpatch) complains through GLib, in lines
    // of its own, about a broken file; FluidSynth's error says it in ours.
    g_log_set_default_handler([](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    g_log_set_writer_func([](GLogLevelFlags, const GLogField*, gsize, gpointer) { return G_LOG_WRITER_HANDLED; },
                          nullptr, nullptr);
  });
}

std::string last_error() {
  std::lock_guard<std::mutex> hold(g_log_mutex);
  return one_line(g_last_error);
}

// The synthesizer plays in the FM chip's pitch, with the lead's channels
// louder: one octave tuning and the lead's volume, given to the channels
// again after a reset, which takes both away.
constexpr int kTuningBank = 0;
constexpr int kTuningProgram = 0;
constexpr int kChannels = 16;

void tune_channels(fluid_synth_t* synth) {
  for (int channel = 0; channel < kChannels; ++channel)
    fluid_synth_activate_tuning(synth, channel, kTuningBank, kTuningProgram, 0);
  constexpr int kChannelVolume = 7;
  for (int channel : kLeadMidiChannels) fluid_synth_cc(synth, channel, kChannelVolume, kLeadMidiVolume);
}

void tune_to_fm_chip(fluid_synth_t* synth) {
  fluid_synth_activate_octave_tuning(synth, kTuningBank, kTuningProgram, "FM chip", kFmPitchCents.data(), 0);
  tune_channels(synth);
}

class FluidSynth : public MidiDevice {
 public:
  FluidSynth(fluid_settings_t* settings, fluid_synth_t* synth, std::shared_ptr<OpenSoundFont> font)
      : settings_(settings), synth_(synth), font_(std::move(font)) {}
  ~FluidSynth() override {
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
  }

  void message(std::span<const uint8_t> m) override {
    const int channel = m[0] & 0x0F;
    auto data = [&](size_t i) { return i < m.size() ? static_cast<int>(m[i]) : 0; };
    switch (m[0] & 0xF0) {
      case 0x80: fluid_synth_noteoff(synth_, channel, data(1)); return;
      case 0x90:
        if (data(2) == 0)
          fluid_synth_noteoff(synth_, channel, data(1));
        else
          fluid_synth_noteon(synth_, channel, data(1), data(2));
        return;
      case 0xA0: fluid_synth_key_pressure(synth_, channel, data(1), data(2)); return;
      case 0xB0: fluid_synth_cc(synth_, channel, data(1), data(2)); return;
      case 0xC0: fluid_synth_program_change(synth_, channel, data(1)); return;
      case 0xD0: fluid_synth_channel_pressure(synth_, channel, data(1)); return;
      case 0xE0: fluid_synth_pitch_bend(synth_, channel, data(1) | (data(2) << 7)); return;
      default: break;
    }
    if (m[0] == 0xF0 && m.size() >= 2) {
      const auto* body = reinterpret_cast<const char*>(m.data() + 1);
      fluid_synth_sysex(synth_, body, static_cast<int>(m.size() - 2), nullptr, nullptr, nullptr, 0);
    } else if (m[0] == 0xFF) {
      fluid_synth_system_reset(synth_);
    }
    if (resets_synth_settings(m)) tune_channels(synth_);
  }

  bool renders() const override { return true; }
  void render(float* left, float* right, size_t frames) override {
    fluid_synth_write_float(synth_, static_cast<int>(frames), left, 0, 1, right, 0, 1);
  }

 private:
  fluid_settings_t* settings_;
  fluid_synth_t* synth_;
  // Read by the synth until it is deleted.
  std::shared_ptr<OpenSoundFont> font_;
};

}  // namespace

std::string default_sound_font() {
  for (const char* path : kSoundFonts) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return {};
}

std::unique_ptr<MidiDevice> make_midi_synth(uint32_t rate, const std::string& path, std::string& message) {
  const std::string font = path.empty() ? default_sound_font() : path;
  if (font.empty()) {
    message = "no General MIDI sound font found (install fluid-soundfont-gm or give --soundfont): "
              "no General MIDI synth";
    return nullptr;
  }
  // FluidSynth sees only a font that passed the check, and only as it was
  // when checked.
  auto checked = OpenSoundFont::open(font, message);
  if (!checked) {
    message += ": no General MIDI synth";
    return nullptr;
  }
  quiet_fluidsynth_log();
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", static_cast<double>(rate));
  // Only the samples of the programs in use are read from the 148 MB file.
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (!synth) {
    message = "FluidSynth could not start (" + last_error() + "): no General MIDI synth";
    delete_fluid_settings(settings);
    return nullptr;
  }
  auto device = std::make_unique<FluidSynth>(settings, synth, checked);
  const std::string name = checked->add_loader(synth, settings);
  if (fluid_synth_sfload(synth, name.c_str(), 1) == FLUID_FAILED) {
    std::string error = last_error();
    for (size_t at; (at = error.find(name)) != std::string::npos;) error.replace(at, name.size(), font);
    message = "sound font '" + font + "' could not be loaded (" + error + "): no General MIDI synth";
    return nullptr;
  }
  tune_to_fm_chip(synth);
  return device;
}

}  // namespace host::sound
