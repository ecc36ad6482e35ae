/*
 * Opens the player's window and shows pictures in it by one of two ways, settled in the
 * constructor: the processor paints the window's own surface through painter_, or an SDL renderer
 * draws a streaming texture. The surface way sends only changed areas, so it depends on
 * watch_events() setting lost_ whenever the window's contents may be gone; the next show() then
 * repaints everything. Once the display is lost, the destructor leaves the SDL objects alone.
 */
#include "host/play/window.h"

#include <algorithm>
#include <cstdio>
#include <array>

#include "host/play/display_loss.h"
#include "host/play/full_screen_support.h"
#include "host/play/renderer_choice.h"

namespace host {

namespace {
// Room for the window's frame and title bar.
constexpr int kDecorationWidth = 16;
constexpr int kDecorationHeight = 64;
}  // namespace

// The room for the frame comes off first: a desktop exactly two pictures wide gives 1, not 2. The
// result is at least 1 even where the picture does not fit, a case the constructor handles by its
// own test.
int fitting_scale(int usable_width, int usable_height) {
  const int by_width = (usable_width - kDecorationWidth) / emulated::kScreenWidth;
  const int by_height = (usable_height - kDecorationHeight) / emulated::kScreenHeight;
  return std::max(1, std::min(by_width, by_height));
}

Window::Window(int scale, bool fullscreen, std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Rect usable{};
  // When the desktop's size is unknown, a scale of 0 becomes 1 and a scale the user asked for is
  // kept unchecked.
  const bool desktop_known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  const int fitting = desktop_known ? fitting_scale(usable.w, usable.h) : 1;
  if (scale == 0) {
    scale = fitting;
  } else if (desktop_known && scale > fitting) {
    std::fprintf(stderr, "stormharbour: --scale %d does not fit the desktop (%dx%d): scale %d instead\n", scale,
                 usable.w, usable.h, fitting);
    scale = fitting;
  }
  int width = emulated::kScreenWidth * scale, height = emulated::kScreenHeight * scale;
  // A desktop smaller than the picture gets the largest picture that fits,
  // whole, in the picture's shape.
  if (desktop_known && (usable.w - kDecorationWidth < width || usable.h - kDecorationHeight < height)) {
    // Reached only at scale 1, where fitting_scale() raised a 0. The lower limits keep the size
    // positive on a tiny or odd desktop; the smaller of the two widths then sets the height.
    const int room_width = std::max(64, usable.w - kDecorationWidth);
    const int room_height = std::max(48, usable.h - kDecorationHeight);
    width = std::min(room_width, room_height * emulated::kScreenWidth / emulated::kScreenHeight);
    height = width * emulated::kScreenHeight / emulated::kScreenWidth;
  }
  // Decided before the window is made, because the hint below has to be in place when SDL first
  // makes the window's surface.
  const bool accelerated = use_accelerated_renderer();
  // Otherwise SDL puts the window's own pixels in an OpenGL texture: the
  // software OpenGL once more.
  if (!accelerated) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("StormHarbour BBS", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window_) watch_display(window_);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  window_id_ = SDL_GetWindowID(window_);
  // The callback compares against window_id_, so that is set first. Events from before this point
  // need no watch, as the painter starts out with a whole repaint due.
  SDL_AddEventWatch(watch_events, this);
  // Some video drivers (Wayland's) give a window no pixels of its own.
  if (!accelerated && open_surface()) return;
  // Also the fallback when the window gives no surface. A failure leaves its reason in error for
  // the caller to test.
  open_renderer(error);
}

Window::~Window() {
  // Done even when the display is lost, since the watch holds a pointer to this object and SDL
  // would go on calling it.
  if (window_) SDL_DelEventWatch(watch_events, this);
  // Without its X server, taking a window down waits for events that never
  // come: what the window holds goes with the process.
  if (display_lost()) return;
  if (shadow_) SDL_FreeSurface(shadow_);
  // The texture goes before its renderer, which would free it too, and the renderer before its
  // window.
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool Window::open_renderer(std::string& error) {
  // Tried first with presentation tied to the screen's refresh, then with whatever renderer SDL
  // can make.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  // SDL now scales and centres the picture itself, so the drawing code can copy the texture
  // without working out a position.
  SDL_RenderSetLogicalSize(renderer_, emulated::kScreenWidth, emulated::kScreenHeight);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               emulated::kScreenWidth, emulated::kScreenHeight);
  if (!texture_) {
    error = std::string("cannot make the picture's texture: ") + SDL_GetError();
    return false;
  }
  return true;
}

bool Window::open_surface() {
  on_surface_ = SDL_GetWindowSurface(window_) != nullptr;
  return on_surface_;
}

void Window::show(const emulated::Picture& picture) {
  if (on_surface_)
    show_on_surface(picture);
  else
    show_through_renderer(picture);
}

void Window::show_through_renderer(const emulated::Picture& picture) {
  void* pixels = nullptr;
  int pitch = 0;
  // A texture that cannot be locked costs this one picture; the next call tries again.
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  // Packed as the texture's ARGB8888 with full alpha: red 255, green 0, blue 128 becomes
  // 0xFFFF0080.
  uint32_t colours[16];
  for (int v = 0; v < 16; ++v)
    colours[v] = 0xFF000000u | uint32_t{picture.palette[v][0]} << 16 | uint32_t{picture.palette[v][1]} << 8 |
                 picture.palette[v][2];
  for (int y = 0; y < emulated::kScreenHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    const uint8_t* source = picture.pixels.data() + y * emulated::kScreenWidth;
    for (int x = 0; x < emulated::kScreenWidth; ++x) row[x] = colours[source[x] & 15];
  }
  SDL_UnlockTexture(texture_);
  // Whole factors where the picture fits; a smaller window shrinks it whole.
  int output_width = 0, output_height = 0;
  SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
  SDL_RenderSetIntegerScale(renderer_,
                            output_width >= emulated::kScreenWidth && output_height >= emulated::kScreenHeight
                                ? SDL_TRUE
                                : SDL_FALSE);
  // The clear paints the bars around the picture black, and it is needed each time because the
  // back buffer's contents are undefined after a present.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void Window::show_on_surface(const emulated::Picture& picture) {
  // A new surface after each change of size.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  // Read and cleared in one step, so that an event arriving during the paint sets it again for the
  // next picture. It comes after the surface test: with no surface the flag stays set.
  if (lost_.exchange(false)) painter_.repaint_all();
  SDL_Surface* target = surface;
  // The painter writes 32-bit pixels only. A window of another depth is painted in a 32-bit shadow
  // of the same size, and the changed areas are converted by the blit below. A new shadow holds no
  // earlier picture, so it is painted whole.
  if (surface->format->BytesPerPixel != 4) {
    if (!shadow_ || shadow_->w != surface->w || shadow_->h != surface->h) {
      if (shadow_) SDL_FreeSurface(shadow_);
      shadow_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
      if (!shadow_) return;
      painter_.repaint_all();
    }
    target = shadow_;
  }
  std::array<uint32_t, 16> colours{};
  // Mapped through the format of the surface painted on, shadow or window. A palette change alters
  // these values, which makes the painter repaint everything.
  for (int v = 0; v < 16; ++v)
    colours[v] = SDL_MapRGB(target->format, picture.palette[v][0], picture.palette[v][1], picture.palette[v][2]);
  const uint32_t black = SDL_MapRGB(target->format, 0, 0, 0);
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  const auto& changed =
      painter_.paint(picture, colours, black, {static_cast<uint32_t*>(target->pixels), target->pitch, target->w, target->h});
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  // An unchanged picture ends here, with nothing sent to the window.
  if (changed.empty()) return;
  if (target == shadow_) {
    for (SDL_Rect area : changed) {
      // SDL_BlitSurface writes the clipped rectangle back into its destination argument, so it
      // gets a copy.
      SDL_Rect to = area;
      SDL_BlitSurface(shadow_, &area, surface, &to);
    }
  }
  SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
}

// SDL calls this as an event is queued, possibly on another thread, so it only sets the flag and
// leaves painter_ alone. The return value of an event watch is ignored.
int Window::watch_events(void* self, SDL_Event* event) {
  auto& window = *static_cast<Window*>(self);
  if (event->type != SDL_WINDOWEVENT || event->window.windowID != window.window_id_) return 0;
  switch (event->window.event) {
    // The X server keeps no copy of an uncovered window: all is sent again.
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      window.lost_ = true;
      break;
    default:
      break;
  }
  return 0;
}

void Window::toggle_fullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A window started in full screen was made as large as the screen and
  // can always leave it; into full screen only where the desktop offers it.
  if (!full && !full_screen_offered(window_)) {
    // Said once for each window, however often the key is pressed.
    if (!said_no_full_screen_)
      std::fprintf(stderr, "stormharbour: the desktop offers no full screen (no window manager that does it); "
                           "the window stays as it is\n");
    said_no_full_screen_ = true;
    return;
  }
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::hide() { SDL_HideWindow(window_); }

}  // namespace host
