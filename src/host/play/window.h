// The player's window: the VGA picture at its 4:3 shape, scaled by whole
// factors, nearest-neighbour, centred on black. Where a GPU is behind
// SDL's accelerated renderer the picture goes through it; otherwise (only
// a software OpenGL, or SDL_RENDER_DRIVER=software) the processor writes
// the changed pixels into the window's own and presents just those.
#pragma once

#include <SDL.h>

#include <atomic>
#include <string>

#include "host/play/picture_painter.h"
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
  bool open_renderer(std::string& error);
  bool open_surface();
  void show_through_renderer(const emulated::Picture& picture);
  void show_on_surface(const emulated::Picture& picture);
  // Marks the window's pixels for a whole repaint when they are lost.
  static int watch_events(void* self, SDL_Event* event);

  SDL_Window* window_ = nullptr;
  Uint32 window_id_ = 0;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // Without a renderer: the window's pixels, and where they are not 32-bit,
  // 32-bit pixels of the same size to convert from.
  bool on_surface_ = false;
  bool said_no_full_screen_ = false;
  SDL_Surface* shadow_ = nullptr;
  PicturePainter painter_;
  std::atomic<bool> lost_{false};
};

// The largest whole factor at which the picture fits the desktop, at least 1.
int fitting_scale(int usable_width, int usable_height);

}  // namespace host
