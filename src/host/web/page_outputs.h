// What a page keeps of a run instead of files: the web build's makers of
// the outputs (core/outputs.h) put the screenshot's picture and the WAV's
// sound here, for the page's "Save picture" and "Save sound" links.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pc/emulated/vga.h"

namespace host::web {

struct PageDownloads {
  std::unique_ptr<emulated::Picture> picture;  // the last frame, once there is one
  std::vector<int16_t> sound;                  // interleaved left/right
};

PageDownloads& page_downloads();

}  // namespace host::web
