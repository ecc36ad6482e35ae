// The font's character codes for a board's texts: letters at their ASCII
// codes, the digits from 0x5B, ! / - ( ) : . from 0x65, the blank 0x20;
// {wait N} is the byte N, {rule N} N hyphens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"

namespace board {

// What the font draws, as the faults name it.
inline constexpr char kFontRepertoire[] = "A-Z, 0-9, blanks and ! / - ( ) : .";

// The code of a character a text may hold, or 0.
uint8_t character_code(char c);

std::vector<uint8_t> text_codes(const Text& text);

// The text between its quotes, directives written {wait N} and {rule N}.
std::string text_source(const Text& text);

// The characters alone, directives left out.
std::string text_characters(const Text& text);

}  // namespace board
