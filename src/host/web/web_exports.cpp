// The functions the page's script calls. One run per module instance.
#include <csetjmp>
#include <cstdint>
#include <memory>

#include "host/sound/mix_levels.h"
#include "host/web/page_outputs.h"
#include "host/web/web_run.h"

#define WEB_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

std::unique_ptr<host::web::WebRun> g_run;

// Where the paused foreground's stack is kept between a pause and its
// resumption; the page writes the two words that bound it (machine.js).
alignas(16) uint8_t g_pause_area[64 * 1024];

}  // namespace

// The emulated DOS ends a program with a long jump back to the machine's
// run(). In the page the run never returns that way: the foreground
// pauses for good where the program ended, which keeps the build free of
// the exception machinery a long jump needs in WebAssembly.
extern "C" int setjmp(jmp_buf) { return 0; }

extern "C" void longjmp(jmp_buf, int) {
  if (g_run) g_run->ended();
  __builtin_trap();
}

WEB_EXPORT(web_pause_area) uint8_t* web_pause_area() { return g_pause_area; }
WEB_EXPORT(web_pause_area_size) int web_pause_area_size() { return sizeof g_pause_area; }

WEB_EXPORT(web_configure) void web_configure(int live, int frames, int key, int sound, int midi) {
  host::web::RunConfig config;
  config.live = live != 0;
  config.frames = frames;
  config.key = key != 0;
  config.sound = sound != 0;
  config.midi = midi != 0;
  g_run = std::make_unique<host::web::WebRun>(config);
}

WEB_EXPORT(web_run) void web_run() { g_run->run(); }

WEB_EXPORT(web_render_sound) const int16_t* web_render_sound(int frames) {
  return g_run->render_sound(static_cast<size_t>(frames));
}

WEB_EXPORT(web_press_key) int web_press_key(int scan_code, int character) {
  return g_run->press_key(static_cast<uint8_t>(scan_code), static_cast<uint8_t>(character)) ? 1 : 0;
}

WEB_EXPORT(web_frames_shown) int web_frames_shown() { return static_cast<int>(g_run->frames_shown()); }
WEB_EXPORT(web_ticks) double web_ticks() { return static_cast<double>(g_run->ticks()); }

// What the still and sound modes kept for the page's links.
WEB_EXPORT(web_has_picture) int web_has_picture() { return host::web::page_downloads().picture ? 1 : 0; }
WEB_EXPORT(web_picture_pixels) const uint8_t* web_picture_pixels() {
  return host::web::page_downloads().picture->pixels.data();
}
WEB_EXPORT(web_picture_palette) const uint8_t* web_picture_palette() {
  return host::web::page_downloads().picture->palette.front().data();
}
WEB_EXPORT(web_sound_samples) const int16_t* web_sound_samples() { return host::web::page_downloads().sound.data(); }
WEB_EXPORT(web_sound_frames) int web_sound_frames() {
  return static_cast<int>(host::web::page_downloads().sound.size() / 2);
}

// The page's General MIDI synthesizer plays in the FM chip's pitch too.
WEB_EXPORT(web_fm_pitch_cents) double web_fm_pitch_cents(int pitch_class) {
  return host::sound::kFmPitchCents[static_cast<size_t>(pitch_class) % 12];
}

// ... and gives the lead's channels the same volume as natively.
WEB_EXPORT(web_lead_midi_channel_count) int web_lead_midi_channel_count() {
  return static_cast<int>(host::sound::kLeadMidiChannels.size());
}
WEB_EXPORT(web_lead_midi_channel) int web_lead_midi_channel(int index) {
  return host::sound::kLeadMidiChannels[static_cast<size_t>(index) % host::sound::kLeadMidiChannels.size()];
}
WEB_EXPORT(web_lead_midi_volume) int web_lead_midi_volume() { return host::sound::kLeadMidiVolume; }
