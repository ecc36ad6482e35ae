#include "host/play/key_map.h"

namespace host {

// SDL's scancodes are the USB HID keyboard usages.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_ESCAPE == 41 && SDL_SCANCODE_KP_0 == 98 &&
              SDL_SCANCODE_LCTRL == 224 && SDL_SCANCODE_RALT == 230);

std::optional<PcKey> pc_key(SDL_Scancode scancode, bool shift) {
  return pc_key_for_usage(static_cast<uint16_t>(scancode), shift);
}

}  // namespace host
