#include "host/play/display_loss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace host {

namespace {

std::atomic<bool> g_lost{false};

// Xlib's own handler prints its lines and ends the program: the run says it
// in one line at its end instead.
int quiet_io_error(Display*) { return 0; }
void keep_running(Display*, void*) { g_lost = true; }

}  // namespace

void watch_display(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return;
  XSetIOErrorHandler(quiet_io_error);
  XSetIOErrorExitHandler(info.info.x11.display, keep_running, nullptr);
}

bool display_lost() { return g_lost; }

}  // namespace host
