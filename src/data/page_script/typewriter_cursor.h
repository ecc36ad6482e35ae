// Where the typewriter puts a text's glyphs: the cursor starts at x, a glyph
// takes its width in columns, a space moves 15 columns, and every step that
// follows a glyph or a wait first leaves a gap of 2 columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace page_script {

struct TextExtent {
  bool drawn = false;    // the text has at least one glyph
  int first_column = 0;  // of its first glyph
  int last_column = 0;   // its last inked column
  // The first byte that is neither a wait (0x01-0x1F), a space nor a
  // character code 0x41-0x6B, if any; the extent stops before it.
  static constexpr size_t kNone = static_cast<size_t>(-1);
  size_t bad_byte = kNone;
};

// `widths` are the font's 43 glyph widths (the built-in font's by default).
TextExtent measure_text(uint16_t x, const std::vector<uint8_t>& text, const uint8_t* widths = nullptr);

}  // namespace page_script
