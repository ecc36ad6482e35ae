/*
 * Edits a built HTML page by plain text search, with no parsing. A page without the exact tags
 * keeps that part as it was.
 */
#include "board/site_page.h"

#include "board/text_codes.h"

namespace board {
namespace {

// Each character is looked at once, so the & of an entity just added is not escaped again.
std::string html_text(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '&') escaped += "&amp;";
    else if (c == '<') escaped += "&lt;";
    else if (c == '>') escaped += "&gt;";
    else if (c == '"') escaped += "&quot;";
    else escaped += c;
  }
  return escaped;
}

}  // namespace

std::string site_index_page(std::string page, const Board& board) {
  const std::string body = "<body>";
  const size_t at = page.find(body);
  if (at != std::string::npos) page.replace(at, body.size(), "<body data-board=\"" + std::string(kSiteBoardFile) + "\">");
  // Looked up after the body tag has grown, so the positions are those of the changed page. The 7
  // below is the length of "<title>".
  const size_t open = page.find("<title>");
  const size_t close = page.find("</title>");
  if (open != std::string::npos && close != std::string::npos && close > open)
    page.replace(open + 7, close - open - 7, html_text(text_characters(board.name)));
  return page;
}

}  // namespace board
