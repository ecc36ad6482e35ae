// Whether the window draws through an accelerated renderer or has the
// processor write its pixels. Mesa's software rasterisers (llvmpipe,
// softpipe, swrast) are OpenGL too, but a frame drawn through them costs
// several times what the processor needs to write the window's pixels
// itself, and llvmpipe keeps a thread a core busy waking.
#pragma once

#include <string>

namespace host {

// True where an accelerated renderer draws on a GPU, or where the user
// names a renderer other than "software" (SDL_RENDER_DRIVER).
bool use_accelerated_renderer();

// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that
// runs on the processor.
bool is_software_rasteriser(const std::string& gl_renderer);

}  // namespace host
