/*
 * Asks the X root window two things through its properties: whether a window manager announces
 * itself, and whether the list of what it supports holds the full-screen state. Both must be true
 * for a yes. A window that SDL can tell nothing about, or that is not on X11, gets a yes without
 * either question.
 */
#include "host/play/full_screen_support.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace host {

namespace {

// The atoms of a root window property, as a list.
bool root_lists(Display* display, Atom property, Atom wanted) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 4096, False, XA_ATOM, &type, &format,
                         &count, &left, &data) != Success)
    return false;
  bool found = false;
  // Xlib hands over format-32 data as an array of longs, which is what an Atom is, even where a
  // long has 64 bits. A property that is missing comes back as Success with type None, so the type
  // is tested too.
  if (type == XA_ATOM && format == 32)
    for (unsigned long i = 0; i < count && !found; ++i) found = reinterpret_cast<Atom*>(data)[i] == wanted;
  if (data) XFree(data);
  return found;
}

bool has_window_manager(Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &left, &data) != Success)
    return false;
  const bool found = type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return found;
}

}  // namespace

bool full_screen_offered(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to know the layout of the structure; the call below fails unless it is
  // filled in first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return true;
  if (info.subsystem != SDL_SYSWM_X11) return true;  // Wayland's compositor does it
  Display* display = info.info.x11.display;
  return has_window_manager(display) &&
         root_lists(display, XInternAtom(display, "_NET_SUPPORTED", False),
                    XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
}

}  // namespace host
