/*
 * Turns a checked board into the bytes of its BoardBlock. assemble() checks the board and makes
 * the tables, and encode_block copies them into a zeroed block and returns that memory as bytes. A
 * board with faults gets the sorted faults and no bytes.
 */
#include "board/block_encoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "board/block_parts.h"
#include "data/board_block.h"

namespace board {

BlockEncoding encode_block(const Board& board) {
  BlockEncoding encoding;
  const BlockParts parts = assemble(board, encoding.faults);
  // The copies below have no bounds of their own; returning here keeps a script, console text or
  // song over its capacity from being copied past its array.
  if (!encoding.faults.empty()) {
    std::stable_sort(encoding.faults.begin(), encoding.faults.end(),
                     [](const Fault& a, const Fault& b) { return a.line < b.line; });
    return encoding;
  }
  // Laid out in a BoardBlock itself, so that the struct's offsets are the
  // only ones; the machines are all little-endian.
  const auto owned = std::make_unique<BoardBlock>();
  BoardBlock& block = *owned;
  std::memcpy(block.magic, kBoardMagic, sizeof block.magic);
  block.version = kBoardFormatVersion;
  block.size = sizeof(BoardBlock);
  block.song_period = parts.song_period;
  block.page_script_loop_point = parts.script.loop_point;
  for (size_t k = 0; k < kBoardTrackCount; ++k) block.track_state[k] = {1, parts.track_starts[k], parts.track_starts[k]};
  // The block starts out all zero, so whatever a shorter table leaves of its array stays zero.
  std::copy(parts.palette.begin(), parts.palette.end(), block.screen_palette);
  std::copy(parts.font->widths.begin(), parts.font->widths.end(), block.glyph_widths);
  std::copy(parts.logo.begin(), parts.logo.end(), block.logo_text);  // the end byte is the zero after it
  std::copy(parts.font->columns.begin(), parts.font->columns.end(), block.font_data);
  std::copy(parts.script.bytes.begin(), parts.script.bytes.end(), block.page_script);
  std::copy(parts.console.begin(), parts.console.end(), block.console_text);
  std::copy(parts.song.begin(), parts.song.end(), block.song_data);
  const auto* bytes = reinterpret_cast<const uint8_t*>(owned.get());
  encoding.bytes.assign(bytes, bytes + sizeof block);
  return encoding;
}

// Reads the low byte first: 0x34 then 0x12 gives 0x1234. A block too short to hold the field gives
// 0.
uint16_t block_song_period(const std::vector<uint8_t>& block) {
  constexpr size_t at = offsetof(BoardBlock, song_period);
  return block.size() < at + 2 ? 0 : static_cast<uint16_t>(block[at] | block[at + 1] << 8);
}

}  // namespace board
