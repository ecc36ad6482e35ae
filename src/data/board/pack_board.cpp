// pack_board PAGE_SCRIPT CONSOLE_TEXT FONT SCORE OUTPUT: the built-in
// board's block, from the intro's data files, as the source of Board.
#include <cstdio>
#include <cstring>
#include <exception>

#include "board/block_source.h"
#include "console_text_packer.h"
#include "data/board_block.h"
#include "data/font.h"
#include "font_packer.h"
#include "pack_output.h"
#include "page_script_packer.h"
#include "song_compiler.h"

namespace {

constexpr uint8_t kLogo[] = {'S', 'T', 'O', 'R', 'M', 'H', 'A', 'R', 'B', 'O', 'U', 'R'};
constexpr uint8_t kPalette[16 * 3] = {
    0,  0,  0,  12, 32, 11, 20, 37, 20, 28, 44, 28, 36, 51, 36, 46, 56, 44, 52, 59, 52, 60, 60, 60,
    63, 63, 63, 12, 12, 40, 20, 20, 44, 28, 28, 52, 36, 36, 56, 44, 44, 56, 52, 52, 60, 60, 60, 60};

void put(std::vector<uint8_t>& block, size_t at, const std::vector<uint8_t>& bytes) {
  std::memcpy(block.data() + at, bytes.data(), bytes.size());
}

void put_word(std::vector<uint8_t>& block, size_t at, uint16_t word) {
  block[at] = static_cast<uint8_t>(word);
  block[at + 1] = static_cast<uint8_t>(word >> 8);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s PAGE_SCRIPT CONSOLE_TEXT FONT SCORE OUTPUT\n", argv[0]);
    return 2;
  }
  try {
    std::vector<uint8_t> block(sizeof(BoardBlock), 0);
    std::memcpy(block.data(), kBoardMagic, sizeof kBoardMagic);
    put_word(block, offsetof(BoardBlock, version), kBoardFormatVersion);
    put_word(block, offsetof(BoardBlock, size), sizeof(BoardBlock));
    put_word(block, offsetof(BoardBlock, song_period), 9795);
    const auto script = page_script::pack_script(pack::read_file(argv[1]));
    put_word(block, offsetof(BoardBlock, page_script_loop_point), script.loop_point);
    put(block, offsetof(BoardBlock, page_script), script.bytes);
    put(block, offsetof(BoardBlock, console_text), console_text::pack_bytes(pack::read_file(argv[2])));
    put(block, offsetof(BoardBlock, font_data), font_pack::pack_font(pack::read_file(argv[3])));
    const auto song = song::compile_score(pack::read_file(argv[4]));
    put(block, offsetof(BoardBlock, song_data), song.bytes);
    size_t start = 0;
    for (size_t k = 0; k < song.tracks.size(); ++k) {
      const size_t at = offsetof(BoardBlock, track_state) + k * sizeof(TrackStateRecord);
      put_word(block, at, 1);
      put_word(block, at + 2, static_cast<uint16_t>(start));
      put_word(block, at + 4, static_cast<uint16_t>(start));
      start += song.tracks[k].bytes.size();
    }
    put(block, offsetof(BoardBlock, screen_palette), std::vector<uint8_t>(std::begin(kPalette), std::end(kPalette)));
    put(block, offsetof(BoardBlock, glyph_widths),
        std::vector<uint8_t>(std::begin(kBuiltinGlyphWidths), std::end(kBuiltinGlyphWidths)));
    put(block, offsetof(BoardBlock, logo_text), std::vector<uint8_t>(std::begin(kLogo), std::end(kLogo)));
    pack::write_file_atomically(argv[5], board::block_source(block, "the intro's data files"));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pack_board: %s\n", error.what());
    return 1;
  }
  return 0;
}
