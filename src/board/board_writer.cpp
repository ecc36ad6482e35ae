/*
 * Turns a board into the text of its file. The logo and the places are decided by comparison: a
 * copy of the board or page has the explicit choice taken out, the layout functions tell what
 * would then be shown, and the statement is written only if the two differ. What is written thus
 * hangs on the rules in layout.cpp, and a change to a default there changes this output too.
 */
#include "board/board_writer.h"

#include <algorithm>

#include "board/board_font.h"
#include "board/layout.h"
#include "board/text_codes.h"
#include "board/themes.h"

namespace board {
namespace {

std::string quoted(const Text& text) { return "\"" + text_source(text) + "\""; }

std::string place(Place at) { return " at " + std::to_string(at.x) + "," + std::to_string(at.y); }

// 0.4 s a unit: "4", "0.4", "12.4".
std::string seconds(uint8_t hold) {
  // Counting in whole tenths needs no floating point: a hold of 10 is 40 tenths and gives "4", a
  // hold of 31 is 124 tenths and gives "12.4".
  const int tenths = hold * 4;
  return tenths % 10 == 0 ? std::to_string(tenths / 10) : std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// What follows a line's text: nothing where the place is the default one,
// "centred" where it is the centred one, else the place.
std::string placing(Place actual, Place by_default, Place centred) {
  // The default is tested first, so a line whose default place is also the centred one gets no
  // word.
  if (actual == by_default) return "";
  if (actual == centred) return " centred";
  return place(actual);
}

}  // namespace

std::string write_board(const Board& board) {
  // Centred places depend on the widths, so they must come from the font this board uses.
  const uint8_t* widths = board_font(board.full_font).widths.data();
  std::string out = "# A board for the StormHarbour BBS intro: see docs/board-file.md.\n";
  out += "board " + quoted(board.name) + "\n";
  if (board.logo) {
    Board without = board;
    without.logo.reset();
    // Without a logo the codes come from the name less its blanks, so a logo with those same codes
    // is left out.
    if (logo_codes(board) != logo_codes(without)) out += "logo " + quoted(*board.logo) + "\n";
  }
  out += "number " + quoted(board.number) + "\n";
  if (board.head_at) {
    Board centred = board;
    centred.head_at.reset();
    if (*board.head_at != head_place(centred, widths)) out += "head" + place(*board.head_at) + "\n";
  }
  for (size_t i = 0; i < board.slogans.size(); ++i) {
    Board centred = board;
    centred.slogans[i].placing = Placing::kDefault;
    const Place by_default = slogan_place(centred, i, widths);
    const Place actual = slogan_place(board, i, widths);
    out += "slogan " + quoted(board.slogans[i].text) + (actual == by_default ? "" : place(actual)) + "\n";
  }
  const Theme* theme = find_theme(board.theme);
  // The first theme goes unsaid; a name that find_theme does not know gives no line either.
  if (theme && theme != &themes().front()) out += "theme " + board.theme + "\n";
  std::vector<Colour> colours = board.colours;
  std::sort(colours.begin(), colours.end(), [](const Colour& a, const Colour& b) { return a.index < b.index; });
  for (const Colour& colour : colours) {
    // The test against 16 must precede the table reads: index 15 reads entries 45 to 47. Where no
    // theme was found, no colour counts as the same and each is written.
    const bool same = theme && colour.index < 16 && theme->rgb[colour.index * 3] == colour.rgb[0] &&
                      theme->rgb[colour.index * 3 + 1] == colour.rgb[1] && theme->rgb[colour.index * 3 + 2] == colour.rgb[2];
    if (same) continue;
    out += "colour " + std::to_string(colour.index) + " " + std::to_string(colour.rgb[0]) + " " +
           std::to_string(colour.rgb[1]) + " " + std::to_string(colour.rgb[2]) + "\n";
  }
  if (board.full_font) out += "font full\n";

  for (const Page& page : board.pages) {
    out += "\npage hold " + seconds(page.hold) + (page.hold_at && page.hold != 0 ? place(*page.hold_at) : "") + "\n";
    for (size_t i = 0; i < page.lines.size(); ++i) {
      // The whole page is copied, not just the line, because a line's row follows from the page's
      // line count.
      Page variant = page;
      variant.lines[i].placing = Placing::kDefault;
      const Place by_default = line_place(variant, i, widths);
      variant.lines[i].placing = Placing::kCentred;
      const Place centred = line_place(variant, i, widths);
      out += "line " + quoted(page.lines[i].text) + placing(line_place(page, i, widths), by_default, centred) + "\n";
    }
  }

  out += "\nclosing\n";
  for (const std::string& line : board.closing) out += line + "\n";
  out += "end closing\n";
  if (board.song) {
    out += "\nsong\n" + *board.song;
    // "end song" must start a line of its own, whether or not the song ends with a line feed.
    if (!board.song->empty() && board.song->back() != '\n') out += "\n";
    out += "end song\n";
  }
  return out;
}

}  // namespace board
