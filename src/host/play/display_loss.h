// A window's display that goes away (the X server dies, the window is
// killed, the desktop session ends) ends the run as a key would, so that
// the intro shuts down, prints its closing text and every output is
// written, instead of Xlib ending the program on the spot. Xlib then makes
// every later call on the display a harmless no-op.
#pragma once

#include <SDL.h>

namespace host {

// Watches the display of `window` (an X one; other video drivers report
// their own way).
void watch_display(SDL_Window* window);
// Once the display has gone: the window shows nothing any more.
bool display_lost();

}  // namespace host
