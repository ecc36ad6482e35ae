// The rules every typewriter text keeps, whatever script it stands in: the
// codes the font draws, the text on its line and on the screen, the pages
// inside the band and the head outside it. The build's packer and a board
// read at run time hold their texts to these same rules; neither throws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace page_script {

inline constexpr int kLastColumn = 639;
inline constexpr int kLastBoxTop = 456;
inline constexpr int kBoxRows = 24;
inline constexpr int kBandTop = 160;     // the pages' band, which a clear wipes
inline constexpr int kBandBottom = 349;

constexpr bool is_wait(uint8_t b) { return b >= 0x01 && b <= 0x1F; }
// J, K, Z and 7: single dots in the built-in font.
constexpr bool is_dot_code(uint8_t b) { return b == 0x4A || b == 0x4B || b == 0x5A || b == 0x62; }
constexpr bool is_character_code(uint8_t b) { return b >= 0x41 && b <= 0x6B; }

// What is wrong with a text at x, y: off the screen, beyond its line, a
// page text outside the band (`in_band`) or a head text inside it; an empty
// string when nothing is. `widths` are the font's 43 glyph widths. A text
// that draws no glyph may stand anywhere on the screen.
std::string screen_area_problem(uint16_t x, uint16_t y, const std::vector<uint8_t>& text, bool in_band,
                                const uint8_t* widths);

// A text that ends a writer step: one that holds a character or a wait.
bool types_something(const std::vector<uint8_t>& text);

}  // namespace page_script
