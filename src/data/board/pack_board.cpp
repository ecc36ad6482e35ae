// pack_board BOARD OUTPUT: the built-in board's block as the source of the
// intro's Board variable. The board is read and checked as any board is,
// and held besides to the exact layout of the intro's own screen and
// console text (script_layout.h, console_text_layout.h) and its sizes, so
// that it cannot drift from the intro it must be.
#include <cstdio>
#include <exception>

#include "board/block_encoder.h"
#include "board/block_source.h"
#include "board/board_reader.h"
#include "builtin_check.h"
#include "pack_output.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s BOARD OUTPUT\n", argv[0]);
    return 2;
  }
  try {
    const board::BoardReading reading = board::read_board(pack::read_file(argv[1]), argv[1]);
    if (!reading.ok()) {
      for (const std::string& line : reading.fault_lines()) std::fprintf(stderr, "%s\n", line.c_str());
      return 1;
    }
    const board::BlockEncoding block = board::encode_block(reading.board);
    builtin_board::check(reading.board, block.bytes);
    pack::write_file_atomically(argv[2], board::block_source(block.bytes, "src/data/board/stormharbour.board"));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
    return 1;
  }
  return 0;
}
