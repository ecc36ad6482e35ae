// The picture as a 640 x 480 indexed PNG: pixel index = the pixel's 4-bit
// value, palette entry v = the colour the card shows for v.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/emulated/vga.h"

namespace host {

// The PNG file's bytes; empty if the encoder failed.
std::vector<uint8_t> png_bytes(const emulated::Picture& picture);

// Writes through the whole-file writer: a failure leaves what stood at
// `path` as it was. Returns an empty string, or what went wrong.
std::string write_png(const std::string& path, const emulated::Picture& picture);

}  // namespace host
