// Whether the desktop can put the window in full screen: on X, a window
// manager that says it offers _NET_WM_STATE_FULLSCREEN. Without one SDL
// would draw for a screen-sized window that never came, the picture cut and
// shifted in the window it kept.
#pragma once

struct SDL_Window;

namespace host {

bool full_screen_offered(SDL_Window* window);

}  // namespace host
