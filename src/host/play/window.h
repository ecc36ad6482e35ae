// The player's window: the VGA picture at its 4:3 shape, scaled by whole
// factors, nearest-neighbour, centred on black.
#pragma once

#include <SDL.h>

#include <string>

#include "pc/emulated/vga.h"

namespace host {

class Window {
 public:
  // Opens the window; on failure `error` says why and the window is unusable.
  Window(int scale, bool fullscreen, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void show(const emulated::Picture& picture);
  void toggle_fullscreen();
  void hide();

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

// The largest whole factor at which the picture fits the desktop, at least 1.
int fitting_scale(int usable_width, int usable_height);

}  // namespace host
