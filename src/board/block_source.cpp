/*
 * Writes a block's bytes out as the C++ definition of the Board variable. block_source finds each
 * field by its offset in BoardBlock and prints the words as decimal numbers; byte_list prints the
 * arrays. The block's size is not checked, so it has to be a whole one.
 */
#include "board/block_source.h"

#include <cstdio>
#include <cstring>

#include "data/board_block.h"

namespace board {
namespace {

// Low byte first, so 0x10 then 0x02 is 0x0210, printed as 528. Both bytes must lie inside the
// block.
uint16_t word_at(const std::vector<uint8_t>& block, size_t at) {
  return static_cast<uint16_t>(block[at] | block[at + 1] << 8);
}

// "{0x12, 0x34, ...}" with 16 a line, trailing zeros left to the aggregate's
// zero fill.
std::string byte_list(const std::vector<uint8_t>& block, size_t at, size_t count, bool as_chars) {
  // Counts back over the zeros at the end: 48 bytes of which the last three are zero print 45, and
  // an array of zeros prints as an empty pair of braces.
  size_t used = count;
  while (used > 0 && block[at + used - 1] == 0) --used;
  std::string out = "{";
  char item[12];
  // The character form writes a literal of type char, so a byte from 0x80 up can stand in a braced
  // char array without a narrowing conversion.
  for (size_t i = 0; i < used; ++i) {
    if (as_chars)
      std::snprintf(item, sizeof item, "'\\x%02X',", block[at + i]);
    else
      std::snprintf(item, sizeof item, "0x%02X,", block[at + i]);
    out += (i % 16 == 0) ? "\n        " : " ";
    out += item;
  }
  return out + (used > 0 ? "\n    }" : "}");
}

}  // namespace

std::string block_source(const std::vector<uint8_t>& block, const std::string& origin) {
  std::string tracks = "{";
  for (size_t k = 0; k < kBoardTrackCount; ++k) {
    // A track's state is read as three words, at bytes 0, 2 and 4 of its record.
    const size_t at = offsetof(BoardBlock, track_state) + k * sizeof(TrackStateRecord);
    tracks += (k ? ", {" : "{") + std::to_string(word_at(block, at)) + ", " + std::to_string(word_at(block, at + 2)) +
              ", " + std::to_string(word_at(block, at + 4)) + "}";
  }
  tracks += "}";
  const auto field = [&](size_t at, size_t count, bool as_chars = false) {
    return "    " + byte_list(block, at, count, as_chars) + ",\n";
  };
  // The magic ends at its first zero byte, or after 15 characters if there is none before.
  std::string magic(reinterpret_cast<const char*>(block.data()), strnlen(reinterpret_cast<const char*>(block.data()), 15));
  // The initializers carry no names, so they must stand in the order of BoardBlock's members; even
  // the reserved byte is printed to keep the later ones in place.
  return "// Generated from " + origin + " at build time; edit that, not this file.\n"
         "#include \"data/board_block.h\"\n"
         "#include \"pc/program_variable.h\"\n\n"
         "PROGRAM_VARIABLE BoardBlock Board = {\n"
         "    \"" + magic + "\",\n" +
         "    " + std::to_string(word_at(block, offsetof(BoardBlock, version))) + ",\n" +
         "    " + std::to_string(word_at(block, offsetof(BoardBlock, size))) + ",\n" +
         "    " + std::to_string(word_at(block, offsetof(BoardBlock, song_period))) + ",\n" +
         "    " + std::to_string(word_at(block, offsetof(BoardBlock, page_script_loop_point))) + ",\n" +
         "    " + tracks + ",\n" +
         field(offsetof(BoardBlock, screen_palette), sizeof(BoardBlock::screen_palette)) +
         field(offsetof(BoardBlock, glyph_widths), sizeof(BoardBlock::glyph_widths)) +
         "    " + std::to_string(block[offsetof(BoardBlock, reserved)]) + ",\n" +
         field(offsetof(BoardBlock, logo_text), sizeof(BoardBlock::logo_text)) +
         field(offsetof(BoardBlock, font_data), sizeof(BoardBlock::font_data)) +
         field(offsetof(BoardBlock, page_script), sizeof(BoardBlock::page_script)) +
         field(offsetof(BoardBlock, console_text), sizeof(BoardBlock::console_text), true) +
         field(offsetof(BoardBlock, song_data), sizeof(BoardBlock::song_data)) + "};\n";
}

}  // namespace board
