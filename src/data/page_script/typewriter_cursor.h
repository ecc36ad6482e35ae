// Where the typewriter puts a text's glyphs: the cursor starts at x, a glyph
// takes its width in columns, a space moves 15 columns, and every step that
// follows a glyph or a wait first leaves a gap of 2 columns.
#pragma once

#include <cstdint>
#include <vector>

namespace page_script {

struct TextExtent {
  bool drawn = false;    // the text has at least one glyph
  int first_column = 0;  // of its first glyph
  int last_column = 0;   // its last inked column
};

// `text` holds only waits (0x01-0x1F), spaces and character codes 0x41-0x6B;
// anything else throws pack::Error.
TextExtent measure_text(uint16_t x, const std::vector<uint8_t>& text);

}  // namespace page_script
