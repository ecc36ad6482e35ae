/*
 * Works out the codes and places of a board's texts and strings them into the typewriter's script.
 * The *_codes functions turn texts into codes, centred_x measures codes in a font, and the *_place
 * functions return a given place or compute one from both. board_script joins them in typing
 * order. The board writer calls the same place functions to find out which places need no mention,
 * so both must go on sharing them.
 */
#include "board/layout.h"

#include "board/text_codes.h"
#include "typewriter_cursor.h"

namespace board {

const std::vector<uint16_t>& default_rows(size_t line_count) {
  // Boxes 24 rows high in rows 160 to 349; 4 and 5 lines as the built-in
  // pages stand, the others about the same middle (row 246).
  static const std::vector<uint16_t> kRows[kMostLines + 1] = {
      {},
      {235},
      {205, 265},
      {185, 235, 285},
      {165, 205, 245, 285},
      {160, 198, 236, 274, 312},
      {160, 193, 226, 259, 292, 325},
  };
  // A count above kMostLines gets the empty list, and line_place then falls back to row 0.
  return kRows[line_count <= kMostLines ? line_count : 0];
}

uint16_t centred_x(const std::vector<uint8_t>& codes, const uint8_t* widths) {
  const page_script::TextExtent extent = page_script::measure_text(0, codes, widths);
  if (!extent.drawn) return 0;
  // Measured from x = 0, ink in columns 1 to 100 gives (639 - 101) / 2 = 269, so it lands on 270
  // to 369 with 270 free columns on either side.
  const int x = (639 - extent.first_column - extent.last_column) / 2;
  return static_cast<uint16_t>(x > 0 ? x : 0);
}

std::vector<uint8_t> head_codes(const Board& board) {
  std::vector<uint8_t> codes = {kHeadWait};
  const std::vector<uint8_t> name = text_codes(board.name);
  codes.insert(codes.end(), name.begin(), name.end());
  codes.insert(codes.end(), {character_code('!'), 0x20, 0x20});
  const std::vector<uint8_t> number = text_codes(board.number);
  codes.insert(codes.end(), number.begin(), number.end());
  return codes;
}

std::vector<uint8_t> slogan_codes(const Board& board, size_t slogan) {
  std::vector<uint8_t> codes;
  if (slogan < board.slogans.size()) codes = text_codes(board.slogans[slogan].text);
  // The wait belongs to the second slogan even if its text is empty.
  if (slogan == 1) codes.push_back(kHeadWait);
  return codes;
}

std::vector<uint8_t> logo_codes(const Board& board) {
  std::vector<uint8_t> codes;
  for (const uint8_t code : text_codes(board.logo ? *board.logo : board.name))
    if (code != 0x20) codes.push_back(code);
  return codes;
}

Place head_place(const Board& board, const uint8_t* widths) {
  if (board.head_at) return *board.head_at;
  return {centred_x(head_codes(board), widths), kHeadRow};
}

Place slogan_place(const Board& board, size_t slogan, const uint8_t* widths) {
  if (slogan < board.slogans.size() && board.slogans[slogan].placing == Placing::kAt) return board.slogans[slogan].at;
  // The index must be 0 or 1 here, as kSloganRows has two entries.
  return {centred_x(slogan_codes(board, slogan), widths), kSloganRows[slogan]};
}

Place line_place(const Page& page, size_t line, const uint8_t* widths) {
  const PageLine& page_line = page.lines[line];
  if (page_line.placing == Placing::kAt) return page_line.at;
  // Rows go by the page's full line count, so adding a line can move the others that have no place
  // of their own.
  const std::vector<uint16_t>& rows = default_rows(page.lines.size());
  const uint16_t row = line < rows.size() ? rows[line] : 0;
  if (page_line.placing == Placing::kCentred) return {centred_x(text_codes(page_line.text), widths), row};
  return {kPageLineX, row};
}

page_script::Script board_script(const Board& board, const uint8_t* widths) {
  using page_script::Item;
  using page_script::ItemKind;
  page_script::Script script;
  auto text_item = [&script](Place place, std::vector<uint8_t> codes) {
    Item item;
    // Numbers run from 1 in script order, one ahead of the item's index.
    item.number = static_cast<int>(script.items.size()) + 1;
    item.x = place.x;
    item.y = place.y;
    item.text = std::move(codes);
    script.items.push_back(std::move(item));
  };
  auto marker = [&script](ItemKind kind) {
    Item item;
    item.number = static_cast<int>(script.items.size()) + 1;
    item.kind = kind;
    script.items.push_back(std::move(item));
  };
  text_item(head_place(board, widths), head_codes(board));
  for (const uint16_t row : kRuleRows) text_item({0, row}, std::vector<uint8_t>(kRuleLength, character_code('-')));
  for (size_t slogan = 0; slogan < 2; ++slogan) text_item(slogan_place(board, slogan, widths), slogan_codes(board, slogan));
  // One head line, four rules and two slogans come before this, so the cycle starts at index 7 and
  // the head is not part of it.
  script.cycle_start = script.items.size();
  for (const Page& page : board.pages) {
    for (size_t line = 0; line < page.lines.size(); ++line) {
      std::vector<uint8_t> codes = text_codes(page.lines[line].text);
      // A hold without a place rides at the end of the last line's codes; one with a place becomes
      // an item of its own below. A page of four lines thus takes five items with its clear, or
      // six if its hold is placed.
      if (line + 1 == page.lines.size() && page.hold != 0 && !page.hold_at) codes.push_back(page.hold);
      text_item(line_place(page, line, widths), std::move(codes));
    }
    if (page.hold != 0 && page.hold_at) text_item(*page.hold_at, {page.hold});
    marker(ItemKind::kClear);
  }
  // Comes after the last page's clear, as the end of the cycle.
  marker(ItemKind::kLoop);
  return script;
}

}  // namespace board
