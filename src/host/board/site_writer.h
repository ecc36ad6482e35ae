// --make-site: the web page for a board, as a folder any static server can
// serve. The page's files are the ones this program was built or installed
// with; the board goes beside them as board.board, named by the page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"

namespace host {

// Whether `folder` can take a site: new, empty, or one this program wrote
// (it is then replaced whole). An empty string, or the reason.
std::string check_site_folder(const std::string& folder);

struct SiteBoard {
  std::string file;                 // the board file the page plays; empty: the built-in board
  board::Board board;               // the board of that file: the page's title
  std::vector<uint8_t> dos_program; // STORMHBR.COM for the kit, or empty
};

// Writes the site into a fresh folder beside `folder` and puts it in its
// place only when every file is written. An empty string, or what went wrong.
std::string write_site(const std::string& folder, const SiteBoard& board);

}  // namespace host
