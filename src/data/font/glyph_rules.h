// The rules every glyph's art must keep before it can be packed.
#pragma once

#include "font_text.h"

namespace font_pack {

// Throws pack::Error naming the glyph and the rule it breaks: ink outside the
// glyph's rows (rows 0 and 23 always empty), a column without ink, a hyphen
// that is not its 4 x 4 dot, or a dot glyph (J, K, Z, 7) that is not its one
// pixel.
void check_glyph_rules(const Glyph& glyph);

}  // namespace font_pack
