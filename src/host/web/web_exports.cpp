// The functions the page's script calls. One run per module instance.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "board/board_install.h"
#include "formats/png_encoder.h"
#include "host/core/pc_keys.h"
#include "host/web/web_run.h"
#include "pc/emulated/vga.h"

#define WEB_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

std::unique_ptr<host::web::WebRun> g_run;

// Where the paused foreground's stack is kept between a pause and its
// resumption; the page writes the two words that bound it (machine.js).
alignas(16) uint8_t g_pause_area[64 * 1024];

// Where the page writes a key's name (KeyboardEvent.code) for web_press_code.
char g_key_code[32];

}  // namespace

WEB_EXPORT(web_pause_area) uint8_t* web_pause_area() { return g_pause_area; }
WEB_EXPORT(web_pause_area_size) int web_pause_area_size() { return sizeof g_pause_area; }

WEB_EXPORT(web_screen_width) int web_screen_width() { return emulated::kScreenWidth; }
WEB_EXPORT(web_screen_height) int web_screen_height() { return emulated::kScreenHeight; }

WEB_EXPORT(web_configure) void web_configure(int live, int frames, int key, int sound, int midi) {
  host::web::RunConfig config;
  config.live = live != 0;
  config.frames = frames;
  config.key = key != 0;
  config.sound = sound != 0;
  config.midi = midi != 0;
  g_run.reset();
  g_run = std::make_unique<host::web::WebRun>(config);
}

WEB_EXPORT(web_run) void web_run() { g_run->run(); }

WEB_EXPORT(web_render_sound) const int16_t* web_render_sound(int frames) {
  return g_run->render_sound(static_cast<size_t>(frames));
}
WEB_EXPORT(web_sample_rate) int web_sample_rate() { return static_cast<int>(g_run->sample_rate()); }

WEB_EXPORT(web_press_key) int web_press_key(int scan_code, int character) {
  return g_run->press_key(static_cast<uint8_t>(scan_code), static_cast<uint8_t>(character)) ? 1 : 0;
}

// A key of the browser's keyboard as the PC's BIOS stores it, from the one
// key table (host/core/pc_keys.h): false for a key a PC keyboard lacks.
WEB_EXPORT(web_key_code) char* web_key_code() { return g_key_code; }
WEB_EXPORT(web_key_code_size) int web_key_code_size() { return sizeof g_key_code; }
WEB_EXPORT(web_press_code) int web_press_code(int shift) {
  g_key_code[sizeof g_key_code - 1] = '\0';
  const auto key = host::pc_key_for_code(g_key_code, shift != 0);
  if (!key) return 0;
  if (g_run) g_run->press_key(key->scan_code, key->character);
  return 1;
}

WEB_EXPORT(web_frames_shown) int web_frames_shown() { return static_cast<int>(g_run->frames_shown()); }
WEB_EXPORT(web_ticks) double web_ticks() { return static_cast<double>(g_run->ticks()); }

// What the still and sound modes kept for the page's links, as files.
WEB_EXPORT(web_picture_png) const uint8_t* web_picture_png() {
  return host::web::picture_png(g_run->downloads()).data();
}
WEB_EXPORT(web_picture_png_size) int web_picture_png_size() {
  return static_cast<int>(host::web::picture_png(g_run->downloads()).size());
}
WEB_EXPORT(web_sound_wav) const uint8_t* web_sound_wav() {
  return host::web::sound_wav(g_run->downloads(), g_run->sample_rate()).data();
}
WEB_EXPORT(web_sound_wav_size) int web_sound_wav_size() {
  return static_cast<int>(host::web::sound_wav(g_run->downloads(), g_run->sample_rate()).size());
}

namespace {
// A picture the page hands in (a frame of the live run, drawn by another
// instance of the module in the audio worklet) and its PNG file.
emulated::Picture g_page_picture;
std::vector<uint8_t> g_page_png;
}  // namespace

WEB_EXPORT(web_png_pixels) uint8_t* web_png_pixels() { return g_page_picture.pixels.data(); }
WEB_EXPORT(web_png_palette) uint8_t* web_png_palette() { return g_page_picture.palette.front().data(); }
WEB_EXPORT(web_encode_png) int web_encode_png() {
  g_page_png = formats::indexed_png(g_page_picture.pixels, emulated::kScreenWidth, emulated::kScreenHeight,
                                    g_page_picture.palette);
  return static_cast<int>(g_page_png.size());
}
WEB_EXPORT(web_encoded_png) const uint8_t* web_encoded_png() { return g_page_png.data(); }

namespace {
// A board's block, as board.wasm made it.
std::vector<uint8_t> g_block(board::block_size());
}  // namespace

// Every run of this module from now on starts with the block the page
// wrote here.
WEB_EXPORT(web_block_area) uint8_t* web_block_area() { return g_block.data(); }
WEB_EXPORT(web_block_size) int web_block_size() { return static_cast<int>(g_block.size()); }
WEB_EXPORT(web_install_block) int web_install_block() { return board::install_block(g_block) ? 1 : 0; }
