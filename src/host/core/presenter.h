// What shows the intro's pictures to a person: a window, a page's canvas.
// It gets each frame once, at the program's first wait after the frame
// ended, never while a frame is drawing.
#pragma once

#include "host/core/frame.h"
#include "pc/emulated/vga.h"

namespace host {

class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void show(const Frame& frame, const emulated::Picture& picture) = 0;
  // The program has left graphics mode: its closing text follows.
  virtual void hide() {}
};

}  // namespace host
