// Ctrl+F5: the picture as a PNG in the current folder, named for the date
// and time. A name already taken (two presses in one second, or any file
// that is there) gets -2, -3, ... instead: nothing is ever overwritten.
#pragma once

#include <string>

#include "pc/emulated/vga.h"

namespace host {

struct ScreenshotResult {
  std::string message;        // the one line to show: "saved NAME" or what went wrong
  bool no_free_name = false;  // every numbered name was taken
};

ScreenshotResult save_screenshot(const emulated::Picture& picture);

}  // namespace host
