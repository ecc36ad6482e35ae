// Drawing the packed font the two ways the intro shows it: the typewriter's
// natural size in shades 1-7 and the logo's double size in colours 9-15.
#pragma once

#include <string>

#include "canvas.h"

namespace contact_sheet {

// The glyph index of a character ('A'-'Z', '0'-'9', "!/-():."), or -1.
int glyph_index(char character);

// Draws glyph `index` with its box's top left at (x, y), each pixel a
// `scale` x `scale` block of colour shade + `colour_offset`; returns its width
// in canvas pixels.
int draw_glyph(Canvas& canvas, int x, int y, int index, int scale, uint8_t colour_offset);

// The typewriter's spacing at 1x: two blank columns after each glyph, a
// space 15 columns more. Returns the x after the text.
int draw_typed_text(Canvas& canvas, int x, int y, const std::string& text);

// The logo's way at 2x: glyphs directly side by side in the logo colours.
// Returns the word's width.
int draw_logo_word(Canvas& canvas, int x, int y, const std::string& word);

// The logo's corner pass over a 2x word drawn at (x, y): on the upper row of
// each 2 x 2 block a pixel with nothing above it loses itself when its outer
// side (left for a block's left pixel, right for its right pixel) is free.
void round_logo_corners(Canvas& canvas, int x, int y, int width, int height);

}  // namespace contact_sheet
