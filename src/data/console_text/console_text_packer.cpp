/*
 * Packs the console text and refuses a source that departs from the fixed layout. The source is
 * split into lines, and each is converted to code page 437 and searched for '$'. The error line is
 * then compared with its fixed wording, and each closing line is checked against its layout entry.
 * The closing lines get their breaks together at the end, and the total size is checked last. The
 * first broken rule throws, so no partial result is returned.
 */
#include "console_text_packer.h"

#include <cstdio>
#include <cstring>

#include "closing_bytes.h"
#include "console_text_layout.h"
#include "cp437.h"
#include "data/console_text.h"
#include "pack_output.h"

namespace console_text {
namespace {

constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kTerminator = '$';
constexpr uint8_t kSingleRuleByte = 0xC4;
constexpr uint8_t kDoubleRuleByte = 0xCD;

using Bytes = std::vector<uint8_t>;

// Because the source must end with a break, find succeeds for each line and no empty line is added
// after the last break: "a\n\n" gives "a" and "".
std::vector<std::string> split_lines(const std::string& source) {
  if (source.empty() || source.back() != '\n')
    throw pack::Error("the file must end with a line break");
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < source.size()) {
    const size_t end = source.find('\n', start);
    lines.push_back(source.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string closing_name(int number) { return "closing line " + std::to_string(number); }

void require(bool holds, const std::string& where, const std::string& what) {
  if (!holds) throw pack::Error(where + ": " + what);
}

bool all_equal(const Bytes& line, size_t from, size_t to, uint8_t value) {
  for (size_t i = from; i < to; ++i)
    if (line[i] != value) return false;
  return true;
}

bool is_phone_character(uint8_t c) {
  return (c >= '0' && c <= '9') || std::strchr("+-() ", c) != nullptr;
}

// Needs a line longer than the indent, since line[indent] and line.back() are read unchecked.
// check_line has compared the length by then, and the indented and quoted layouts are all longer
// than their indents.
void check_indented(const Bytes& line, size_t indent, const std::string& where) {
  require(all_equal(line, 0, indent, ' '), where,
          "must begin with " + std::to_string(indent) + " blanks");
  require(line[indent] != ' ', where,
          "must begin with exactly " + std::to_string(indent) + " blanks");
  require(line.back() != ' ', where, "must not end with a blank");
}

// The lead is 20 + 16 + 8 = 44 characters and the layout's length is 57, which leaves the 13 of
// the telephone number. Blanks may stand inside the number but not at its ends.
void check_board_name(const Bytes& line, const std::string& where) {
  const size_t lead = std::strlen(kBoardNameLead);
  require(std::memcmp(line.data(), kBoardNameLead, lead) == 0, where,
          "must be 20 blanks, \"STORMHARBOUR BBS\" and 8 blanks before the telephone number");
  bool has_digit = false;
  for (size_t i = lead; i < line.size(); ++i) {
    require(is_phone_character(line[i]), where, "the telephone number holds a character that is not a digit, +, -, ( or )");
    has_digit = has_digit || (line[i] >= '0' && line[i] <= '9');
  }
  require(has_digit && line[lead] != ' ' && line.back() != ' ', where,
          "the telephone number must be 13 characters without blanks at its ends");
}

void check_quoted_name(const Bytes& line, size_t indent, const std::string& where) {
  check_indented(line, indent, where);
  // The positions of the first two quotes are kept while all quotes are counted, so a third one is
  // refused as well.
  size_t first = line.size(), second = line.size(), count = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '"') continue;
    if (count == 0) first = i;
    if (count == 1) second = i;
    ++count;
  }
  // Quotes at 30 and 31 fail, as nothing stands between them; 30 and 32 hold a name of one
  // character.
  require(count == 2 && second > first + 1, where,
          "must hold the magazine's name between one pair of double quotes");
}

void check_line(const Bytes& line, const LineLayout& layout, const std::string& where) {
  // The length must be checked before the shape: the cases below compare and index the line up to
  // the layout's length without bounds checks of their own.
  require(line.size() == layout.length, where,
          "must be " + std::to_string(layout.length) + " characters long, not " +
              std::to_string(line.size()));
  switch (layout.shape) {
    case Shape::kVerbatim:
      require(std::memcmp(line.data(), layout.text, layout.length) == 0, where,
              std::string("must read exactly \"") + layout.text + "\"");
      break;
    // The layout gives blank lines a length of 0, so the length check has already settled them.
    case Shape::kBlank:
      break;
    case Shape::kSingleRule:
      require(all_equal(line, 0, line.size(), kSingleRuleByte), where,
              "must be a single rule (all \xE2\x94\x80, code page 437 0xC4)");
      break;
    case Shape::kDoubleRule:
      require(all_equal(line, 0, line.size(), kDoubleRuleByte), where,
              "must be a double rule (all \xE2\x95\x90, code page 437 0xCD)");
      break;
    case Shape::kIndented:
      check_indented(line, layout.indent, where);
      break;
    case Shape::kBoardName:
      check_board_name(line, where);
      break;
    case Shape::kQuotedName:
      check_quoted_name(line, layout.indent, where);
      break;
  }
}

Bytes encode(const std::string& line, const std::string& where) {
  Bytes bytes = utf8_to_cp437(line, where);
  // Searched here, before pack_bytes appends the one '$' that ends the text. Each character is one
  // byte, so i + 1 is also its column.
  for (size_t i = 0; i < bytes.size(); ++i)
    require(bytes[i] != kTerminator, where + ", column " + std::to_string(i + 1),
            "'$' would end the DOS print early");
  return bytes;
}

}  // namespace

std::vector<uint8_t> utf8_to_cp437(const std::string& text, const std::string& where) {
  Cp437Text converted = to_cp437(text);
  if (converted.fault)
    throw pack::Error(where + ", column " + std::to_string(converted.fault->column) + ": " + converted.fault->message);
  // The move is needed because a member of a local is not moved from implicitly on return.
  return std::move(converted.bytes);
}

Bytes pack_bytes(const std::string& source) {
  const std::vector<std::string> lines = split_lines(source);
  // Must precede the indexing of lines below, which relies on all 24 being there.
  require(lines.size() == 1 + kClosingLineCount, "file",
          "must hold the error line and " + std::to_string(kClosingLineCount) +
              " closing lines, not " + std::to_string(lines.size()) + " lines");

  Bytes out = encode(lines[0], "error line");
  require(out.size() == std::strlen(kStartupErrorLine) &&
              std::memcmp(out.data(), kStartupErrorLine, out.size()) == 0,
          "error line", std::string("must read exactly \"") + kStartupErrorLine + "\"");
  // These two bytes bring the 46 characters to kStartupErrorTextSize, 48, the offset at which
  // ClosingText begins.
  out.push_back(kLineFeed);
  out.push_back(kCarriageReturn);

  std::vector<Bytes> closing;
  for (int number = 1; number <= kClosingLineCount; ++number) {
    const std::string where = closing_name(number);
    closing.push_back(encode(lines[static_cast<size_t>(number)], where));
    check_line(closing.back(), kClosingLayout[number - 1], where);
  }
  const Bytes breaks = closing_bytes(closing);
  out.insert(out.end(), breaks.begin(), breaks.end());

  // The layout's lengths add up to 1396; 23 line feeds, 20 carriage returns before the non-blank
  // lines after the first, and the final CR and '$' make 1441. With the 48 bytes of the error line
  // that is 1489, so a change to a line's length in the layout needs kClosingTextSize changed too.
  require(out.size() == kStartupErrorTextSize + kClosingTextSize, "file",
          "packs to " + std::to_string(out.size()) + " bytes instead of " +
              std::to_string(kStartupErrorTextSize + kClosingTextSize));
  return out;
}

}  // namespace console_text
