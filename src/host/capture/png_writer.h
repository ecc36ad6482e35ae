// The picture as a 640 x 480 indexed PNG: pixel index = the pixel's 4-bit
// value, palette entry v = the colour the card shows for v.
#pragma once

#include <string>

#include "pc/emulated/vga.h"

namespace host {

// Writes through a temporary file and a rename, so a failure leaves no half
// file behind. Returns an empty string, or what went wrong.
std::string write_png(const std::string& path, const emulated::Picture& picture);

}  // namespace host
