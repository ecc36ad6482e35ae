#include "host/play/window.h"

#include <algorithm>
#include <vector>

namespace host {

namespace {
// Room for the window's frame and title bar.
constexpr int kDecorationWidth = 16;
constexpr int kDecorationHeight = 64;
}  // namespace

int fitting_scale(int usable_width, int usable_height) {
  const int by_width = (usable_width - kDecorationWidth) / emulated::kScreenWidth;
  const int by_height = (usable_height - kDecorationHeight) / emulated::kScreenHeight;
  return std::max(1, std::min(by_width, by_height));
}

Window::Window(int scale, bool fullscreen, std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (scale == 0) {
    SDL_Rect usable{};
    scale = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? fitting_scale(usable.w, usable.h) : 1;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("StormHarbour BBS", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             emulated::kScreenWidth * scale, emulated::kScreenHeight * scale, flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return;
  }
  SDL_RenderSetLogicalSize(renderer_, emulated::kScreenWidth, emulated::kScreenHeight);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               emulated::kScreenWidth, emulated::kScreenHeight);
  if (!texture_) error = std::string("cannot make the picture's texture: ") + SDL_GetError();
}

Window::~Window() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void Window::show(const emulated::Picture& picture) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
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
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void Window::toggle_fullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::hide() { SDL_HideWindow(window_); }

}  // namespace host
