// A key of the window as the PC's BIOS stores it (host/core/pc_keys.h).
#pragma once

#include <SDL.h>

#include <optional>

#include "host/core/pc_keys.h"

namespace host {

// Nothing for keys a PC keyboard does not have.
std::optional<PcKey> pc_key(SDL_Scancode scancode, bool shift);

}  // namespace host
