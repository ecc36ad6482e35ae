// Packs the intro's own console text, held to its exact layout, into the
// ConsoleText bytes: the start-up error line, then the 23 lines of the
// closing text with their LF CR breaks and the final '$'. The build holds
// the built-in board's closing text to it (builtin_check.h).
//
// The source holds 24 lines: the error line, then the closing lines as they
// appear on screen, in UTF-8 (rules may be drawn with ─ and ═).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace console_text {

// Throws pack::Error naming the line for any broken layout rule.
std::vector<uint8_t> pack_bytes(const std::string& source);

// to_cp437 (cp437.h) for the build: a fault throws pack::Error naming
// `where` and the column.
std::vector<uint8_t> utf8_to_cp437(const std::string& text, const std::string& where);

}  // namespace console_text
