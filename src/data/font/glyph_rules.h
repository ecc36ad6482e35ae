// The rules every glyph's art must keep before it can be packed.
#pragma once

#include "font_text.h"

namespace font_pack {

// Throws pack::Error naming the glyph and the rule it breaks: ink outside the
// glyph's rows (rows 0 and 23 always empty), a column without ink, a hyphen
// that is not its 4 x 4 dot, or a dot glyph (J, K, Z, 7) that is not its one
// pixel.
void check_glyph_rules(const Glyph& glyph);

// The rules of a drawn letter or digit, for the full font's J, K, Z and 7:
// ink only in rows 1 to 22 and in every column.
void check_drawn_glyph_rules(const Glyph& glyph);

}  // namespace font_pack
