// The rules a typewriter script must keep before it is packed.
#pragma once

#include "script_text.h"

namespace page_script {

// Throws pack::Error naming the item for the first rule the script breaks:
// the item-by-item layout, the drawn characters, every text on its line and
// its screen area, a cycle that types something.
void check_script(const Script& script);

// Characters as they read in the script file, for messages and patterns;
// a wait reads as '~'.
std::string readable(const std::vector<uint8_t>& text);

}  // namespace page_script
