// What a PC keyboard's BIOS stores for a key the host reports: its scan code
// (set 1) and character.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace host {

struct PcKey {
  uint8_t scan_code;
  uint8_t character;
};

// Nothing for keys a PC keyboard does not have. Modifier keys map to their
// scan codes; the BIOS buffer itself ignores them.
std::optional<PcKey> pc_key(SDL_Scancode scancode, bool shift);

}  // namespace host
