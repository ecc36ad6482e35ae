// The built-in board's script as the build holds it: the intro's own size
// and loop point (the PageScript bytes themselves: script_encoding.h).
#pragma once

#include "script_encoding.h"

namespace page_script {

// The script's size and loop point, which the typewriter's header fixes;
// throws pack::Error.
void check_packed(const PackedScript& packed);

}  // namespace page_script
