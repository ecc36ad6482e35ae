#include "host/play/renderer_choice.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The OpenGL renderer string of the context the renderer made current, or
// "" where it is not an OpenGL one.
std::string current_gl_renderer(const SDL_RendererInfo& info) {
  if (std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) return "";
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = get_string ? get_string(GL_RENDERER) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// Makes the renderer SDL would choose on a hidden window with no title (no
// one looking for the player's window finds it) and asks what draws.
bool default_renderer_on_gpu() {
  // llvmpipe starts its rasteriser threads with the first context and keeps
  // them until the display closes; the question needs none of them, and
  // where the answer is llvmpipe no other context follows.
  const bool threads_asked = std::getenv("LP_NUM_THREADS") != nullptr;
  if (!threads_asked) setenv("LP_NUM_THREADS", "0", 1);
  bool gpu = false;
  if (SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN)) {
    if (SDL_Renderer* renderer = SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED)) {
      SDL_RendererInfo info{};
      if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED))
        gpu = !is_software_rasteriser(current_gl_renderer(info));
      SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(probe);
  }
  if (!threads_asked) unsetenv("LP_NUM_THREADS");
  return gpu;
}

}  // namespace

bool is_software_rasteriser(const std::string& gl_renderer) {
  const std::string name = lower(gl_renderer);
  for (const char* software : {"llvmpipe", "softpipe", "software rasterizer", "swrast"})
    if (name.find(software) != std::string::npos) return true;
  return false;
}

bool use_accelerated_renderer() {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (asked && *asked) return SDL_strcasecmp(asked, "software") != 0;
  return default_renderer_on_gpu();
}

}  // namespace host
