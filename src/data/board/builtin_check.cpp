/*
 * Holds a board and its encoded block to the intro's own form. The script and the console text are
 * packed again from the board, which applies their layout rules on the way, and the results are
 * compared with the bytes at their offsets in the block.
 */
#include "builtin_check.h"

#include <cstring>

#include "board/board_font.h"
#include "board/layout.h"
#include "console_text_layout.h"
#include "console_text_packer.h"
#include "data/board_block.h"
#include "pack_output.h"
#include "page_script_packer.h"
#include "script_checks.h"

namespace builtin_board {

std::string console_source(const board::Board& board) {
  std::string source = std::string(console_text::kStartupErrorLine) + "\n";
  // The last line needs its break too: pack_bytes refuses a source that does not end with one.
  for (const std::string& line : board.closing) source += line + "\n";
  return source;
}

void check(const board::Board& board, const std::vector<uint8_t>& block) {
  if (board.full_font || board.theme != "harbour" || !board.colours.empty() || board.logo || board.song)
    throw pack::Error("the built-in board keeps the intro's own font, colours, logo and song");
  const page_script::Script script = board::board_script(board, board::board_font(false).widths.data());
  page_script::check_script(script);
  const page_script::PackedScript packed = page_script::encode(script);
  page_script::check_packed(packed);
  const std::vector<uint8_t> console = console_text::pack_bytes(console_source(board));
  // The size is compared first, so a block of another size is refused before its tables are read.
  // Bytes after the packed data are not compared.
  if (block.size() != sizeof(BoardBlock) ||
      std::memcmp(console.data(), block.data() + offsetof(BoardBlock, console_text), console.size()) != 0 ||
      std::memcmp(packed.bytes.data(), block.data() + offsetof(BoardBlock, page_script), packed.bytes.size()) != 0)
    throw pack::Error("the block's script or console text differs from what their packers make of the board");
}

}  // namespace builtin_board
