#include "board/board_install.h"

#include "data/board_block.h"
#include "pc/emulated/program_image.h"

namespace board {
namespace {

uint16_t g_period = 0;  // 0: the built-in board's, as the image was loaded

}  // namespace

bool install_block(const std::vector<uint8_t>& block) {
  if (block.size() != sizeof(BoardBlock)) return false;
  if (!emulated::replace_load_image(&Board, block.data(), block.size())) return false;
  g_period = static_cast<uint16_t>(block[offsetof(BoardBlock, song_period)] |
                                   block[offsetof(BoardBlock, song_period) + 1] << 8);
  return true;
}

size_t block_size() { return sizeof(BoardBlock); }

uint16_t installed_song_period() {
  static const uint16_t kBuiltin = Board.song_period;  // before any run moved anything
  return g_period != 0 ? g_period : kBuiltin;
}

}  // namespace board
