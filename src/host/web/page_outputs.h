// What a page keeps of a run instead of files: the backend hands these to
// the run as its own outputs (host/core/intro_run.h), and the page's "Save
// picture" and "Save sound" links get their bytes, made by the same PNG
// and WAV writers as the native files (src/formats/).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/output.h"
#include "pc/emulated/vga.h"

namespace host::web {

struct PageDownloads {
  std::unique_ptr<emulated::Picture> picture;  // the last frame, once there is one
  std::vector<int16_t> sound;                  // interleaved left/right
  std::vector<uint8_t> png;                    // the picture's file, once asked for
  std::vector<uint8_t> wav;                    // the sound's file, once asked for
};

// The last frame's picture, into `downloads`.
std::unique_ptr<Output> make_page_picture(PageDownloads& downloads);
// The mixed sound, into `downloads`.
std::unique_ptr<Output> make_page_sound(PageDownloads& downloads);

// The files of what was kept.
const std::vector<uint8_t>& picture_png(PageDownloads& downloads);
const std::vector<uint8_t>& sound_wav(PageDownloads& downloads, uint32_t rate);

}  // namespace host::web
