// What the page's script gives the machine: the functions it imports from
// the "env" module when it instantiates the WebAssembly module.
#pragma once

#include <cstddef>
#include <cstdint>

#define WEB_IMPORT(name) __attribute__((import_module("env"), import_name(#name)))

extern "C" {

// Pauses the run where it stands and hands control back to the script,
// which resumes it later at the same place (or never).
WEB_IMPORT(web_pause) void web_pause();

// A finished frame: 640 x 480 pixel values and 16 RGB colours.
WEB_IMPORT(web_picture) void web_picture(const uint8_t* pixels, const uint8_t* palette);

// What DOS printed, in UTF-8.
WEB_IMPORT(web_console) void web_console(const char* text, size_t length);

// The run stopped for good: after its last frame, or (`program_ended`) at
// the program's exit through DOS.
WEB_IMPORT(web_stopped) void web_stopped(int program_ended);

// One whole MIDI message for the page's General MIDI synthesizer.
WEB_IMPORT(web_midi_message) void web_midi_message(const uint8_t* bytes, size_t length);

// The synthesizer's next `frames` frames, added into the two channels.
WEB_IMPORT(web_midi_render) void web_midi_render(float* left, float* right, size_t frames);

}
