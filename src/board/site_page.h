// The intro's page made a board's own, for --make-site and for the kit's
// site download: the page names the board file beside it (data-board) and
// carries the board's name as its title. Both write the same files.
#pragma once

#include <string>

#include "board/board.h"

namespace board {

// The board file a board's site holds beside its page.
inline constexpr char kSiteBoardFile[] = "board.board";
// The mark a site folder holds, so that --make-site replaces it whole and
// never another folder; and what the mark says.
inline constexpr char kSiteMarkFile[] = ".stormharbour-site";
inline constexpr char kSiteMarkText[] = "written by stormharbour --make-site\n";

// The built page (index.html) made the page of `board`.
std::string site_index_page(std::string page, const Board& board);

}  // namespace board
