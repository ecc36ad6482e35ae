/*
 * Takes one board through the board options: its text, from a file or built in, is parsed and then
 * encoded as a block. The parsed board or its text feeds the written board file and the site,
 * while the block feeds the .COM file and the running program's image. A step that fails returns
 * its exit code at once, so the later ones are not reached.
 */
#include "host/board/board_options.h"

#include <cstdio>
#include <string>

#include "board/block_encoder.h"
#include "board/board_install.h"
#include "board/board_writer.h"
#include "board/com_writer.h"
#include "host/board/board_file.h"
#include "host/board/dos_program.h"
#include "host/board/site_writer.h"
#include "host/capture/whole_file.h"

namespace host {
namespace {

int print_faults(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
  return 2;
}

int failed(const std::string& message) {
  std::fprintf(stderr, "stormharbour: %s\n", message.c_str());
  return 1;
}

}  // namespace

std::optional<int> apply_board_options(const Options& options) {
  const bool writes = !options.write_board.empty() || !options.make_com.empty() || !options.make_site.empty();
  if (options.board.empty() && !writes) return std::nullopt;

  // Everything is read, checked and made before the first file is written.
  board::BoardReading reading;
  if (!options.board.empty()) {
    reading = read_board_file(options.board);
    if (!reading.ok()) return print_faults(reading.fault_lines());
  } else {
    reading = board::read_board(board::builtin_board_text(), "the built-in board");
  }
  const board::BlockEncoding block = board::encode_block(reading.board);
  // Encoding can find faults that reading did not; they are printed in the same way and also give
  // 2.
  if (!block.ok()) return print_faults(board::format_faults(reading.file_name, block.faults));
  std::vector<uint8_t> program;
  const std::vector<uint8_t> built = built_dos_program();
  if (!options.make_com.empty()) {
    if (built.empty()) {
      std::fprintf(stderr, "stormharbour: this build has no DOS program (it was made without g++ -m16), so "
                           "--make-com cannot write one\n");
      return 2;
    }
    const board::ComWriting com = board::make_com(built, block.bytes);
    if (!com.ok()) return failed(com.fault);
    program = com.bytes;
  }

  if (!options.write_board.empty()) {
    // The built-in text goes out as it stands; a board from a file is written anew from its parsed
    // form, not copied.
    const std::string text = options.board.empty() ? board::builtin_board_text() : board::write_board(reading.board);
    const std::string error = capture::write_whole_file(options.write_board, std::vector<uint8_t>(text.begin(), text.end()));
    if (!error.empty()) return failed(error);
  }
  if (!options.make_com.empty()) {
    const std::string error = capture::write_whole_file(options.make_com, program);
    if (!error.empty()) return failed(error);
  }
  if (!options.make_site.empty()) {
    SiteBoard site;
    // Left empty for the built-in board, which tells write_site to copy the index page unchanged
    // and add no board file.
    if (!options.board.empty()) site.file = board::write_board(reading.board);
    site.board = reading.board;
    site.dos_program = built;
    const std::string error = write_site(options.make_site, site);
    if (!error.empty()) return failed(error);
  }
  // Only a board given by --board changes the image, and only after the files asked for are
  // written.
  if (!options.board.empty() && !board::install_block(block.bytes)) return failed("the board's block does not fit the program image");
  if (writes && !options.headless) return 0;
  return std::nullopt;
}

}  // namespace host
