/*
 * Builds the closing text as bytes in two forms. The ANSI form wraps the plain one: colour and
 * clear codes go in front, then the code page 437 lines, then an end-of-file byte and a SAUCE
 * record put together field by field.
 */
#include "board/closing_export.h"

#include "board/text_codes.h"
#include "cp437.h"

namespace board {
namespace {

// Writes exactly `size` bytes: longer text is cut, shorter text is padded, so the fields after it
// keep their offsets.
void put_field(std::vector<uint8_t>& out, const std::string& text, size_t size, char pad) {
  for (size_t i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(i < text.size() ? text[i] : pad));
}

// Low byte first, as SAUCE wants its numbers: 80 in two bytes is 50h, 00h.
void put_word(std::vector<uint8_t>& out, uint32_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> closing_text_cp437(const Board& board) {
  std::vector<uint8_t> out;
  for (const std::string& line : board.closing) {
    const console_text::Cp437Text bytes = console_text::to_cp437(line);
    out.insert(out.end(), bytes.bytes.begin(), bytes.bytes.end());
    out.push_back('\r');
    out.push_back('\n');
  }
  return out;
}

std::vector<uint8_t> closing_text_ansi(const Board& board, const std::string& date) {
  const std::string start = "\x1B[0;37;40m\x1B[2J";
  std::vector<uint8_t> out(start.begin(), start.end());
  const std::vector<uint8_t> text = closing_text_cp437(board);
  out.insert(out.end(), text.begin(), text.end());
  // Taken before the end-of-file byte goes in, since SAUCE counts the contents without that byte
  // or the record.
  const uint32_t file_size = static_cast<uint32_t>(out.size());
  // SAUCE 00.5: after an end-of-file byte, 128 bytes that describe the file.
  out.push_back(0x1A);
  // From here the widths must add up to 128, as readers look for the record at that distance from
  // the file's end.
  put_field(out, "SAUCE00", 7, ' ');
  std::string title;
  for (const char c : text_characters(board.name)) title += c;
  put_field(out, title + " BBS", 35, ' ');
  put_field(out, "", 20, ' ');  // author
  put_field(out, "", 20, ' ');  // group
  put_field(out, date, 8, ' ');
  put_word(out, file_size, 4);
  out.push_back(1);                  // data type: character
  out.push_back(1);                  // file type: ANSi
  put_word(out, 80, 2);              // columns
  put_word(out, static_cast<uint32_t>(board.closing.size()), 2);  // lines
  put_word(out, 0, 2);
  put_word(out, 0, 2);
  out.push_back(0);                  // no comment block
  out.push_back(0);                  // flags: blinking, no letter-spacing or aspect preference
  put_field(out, "IBM VGA", 22, '\0');
  return out;
}

}  // namespace board
