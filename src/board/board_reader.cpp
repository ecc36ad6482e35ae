/*
 * Turns a board file's text into a Board and a list of faults, each with its line and column.
 * read_board runs one Reader over the text, which first refuses an empty, oversized, binary or
 * non-UTF-8 one, then splits it into lines. Each line is cut into tokens and handed to its
 * keyword's method, which fills the board or records a fault and lets reading go on, so one pass
 * gathers the faults of many lines. Order matters for pages: a line joins the last page opened.
 * The rules for the whole board are checked only when reading found no fault.
 */
#include "board/board_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "board/assets.h"
#include "board/board_checks.h"
#include "board/layout.h"
#include "board/text_codes.h"
#include "board/themes.h"
#include "board/utf8.h"
#include "script_rules.h"

namespace board {
namespace {

// `end` is listed so that a stray one gets its own message at the bottom of read_line instead of
// passing for an unknown word.
constexpr std::string_view kKeywords[] = {"board", "logo",  "number", "head", "slogan",  "theme", "colour",
                                          "font",  "page",  "line",   "closing", "song", "end"};

// One piece of a statement: a bare word or a text between quotes.
struct Token {
  // Says which field holds the content: `text` when true, `word` when false.
  bool is_text = false;
  std::string word;
  Text text;
  bool has_directive = false;  // {wait N} or {rule N} in the text
  // Place of the first directive's '{'; it has a meaning only while has_directive is true.
  uint32_t directive_column = 0;
  // Counted in characters from 1, not in bytes; for a text it is the place of the opening quote.
  uint32_t column = 0;
};

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Takes digits alone: from_chars reads no sign or blank into an unsigned value, and the test of
// `end` refuses a tail, as in "12a". At most six digits keep the value below 1,000,000, so
// read_hold can multiply it by ten without overflow.
std::optional<uint32_t> number_of(std::string_view word) {
  if (word.empty() || word.size() > 6) return std::nullopt;
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Changes ASCII letters only and so does not depend on the locale; read_line uses it to suggest
// the right spelling of a keyword.
std::string lower(std::string_view word) {
  std::string out(word);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

class Reader {
 public:
  // Keeps a view, not a copy: the caller's text must outlive the Reader, since lines_ points into
  // it as well.
  explicit Reader(std::string_view text) : text_(text) {}

  BoardReading read() {
    if (text_.empty()) {
      fault(0, 0,
            "the file is empty: a board needs at least its name, number, two slogans, a page and the closing text "
            "(see docs/board-file.md)");
      return finish();
    }
    // Tested before the scans, so an oversized text is refused without being walked through.
    if (text_.size() > kLargestBoardFile) {
      faults_.push_back(too_big_fault(text_.size()));
      return finish();
    }
    if (!text_is_plain()) return finish();
    // A byte order mark is what some editors begin UTF-8 with.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
    split_lines();
    // The index is a member because read_block moves it on over the lines it takes.
    for (line_ = 0; line_ < lines_.size(); ++line_) read_line();
    // A statement with a fault may be left out of the board, and the whole-board rules would then
    // complain of a missing field on top of the real fault.
    if (!faults_.empty()) return finish();
    for (Fault& found : check_board(board_)) faults_.push_back(std::move(found));
    return finish();
  }

 private:
  uint32_t line_number() const { return static_cast<uint32_t>(line_ + 1); }

  void fault(uint32_t line, uint32_t column, std::string message) {
    faults_.push_back({line, column, std::move(message)});
  }
  void here(uint32_t column, std::string message) { fault(line_number(), column, std::move(message)); }

  BoardReading finish() {
    std::stable_sort(faults_.begin(), faults_.end(), [](const Fault& a, const Fault& b) { return a.line < b.line; });
    // The board and the faults are moved out, so a Reader can be read only once. The file name is
    // left for read_board to set.
    return {std::move(board_), std::move(faults_), {}};
  }

  // Where a byte offset of the whole text lies.
  Where where_of(size_t offset) const {
    Where at{1, 1};
    size_t line_start = 0;
    for (size_t i = 0; i < offset; ++i)
      if (text_[i] == '\n') {
        ++at.line;
        line_start = i + 1;
      }
    at.column = static_cast<uint32_t>(character_count(text_.substr(line_start, offset - line_start)) + 1);
    return at;
  }

  // A binary file or one in another encoding gets one fault, not one a line.
  bool text_is_plain() {
    for (size_t i = 0; i < text_.size(); ++i) {
      const auto byte = static_cast<uint8_t>(text_[i]);
      // These are just the carriage returns that split_lines takes off; one elsewhere in a line
      // counts as a control byte.
      const bool line_end = byte == '\n' || (byte == '\r' && (i + 1 == text_.size() || text_[i + 1] == '\n'));
      // Bytes from 0x80 up pass here and are left to the UTF-8 check below.
      if ((byte < 0x20 && byte != '\t' && !line_end) || byte == 0x7F) {
        const Where at = where_of(i);
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", byte);
        fault(at.line, at.column,
              std::string("the control byte ") + code +
                  ": this is not a text file (a board file is plain text in UTF-8)");
        return false;
      }
    }
    // Once this holds, the tokenizer can step over whole characters by the length their first byte
    // gives.
    const size_t bad = first_invalid_utf8(text_);
    if (bad != std::string_view::npos) {
      const Where at = where_of(bad);
      char code[8];
      std::snprintf(code, sizeof code, "0x%02X", static_cast<uint8_t>(text_[bad]));
      fault(at.line, at.column,
            std::string("the byte ") + code + " is not UTF-8: save the file as UTF-8 (not Latin-1 or code page 437)");
      return false;
    }
    return true;
  }

  void split_lines() {
    // The `<=` allows one more round after a final line feed: "A\nB\n" gives A and B, then an
    // empty rest.
    for (size_t start = 0; start <= text_.size();) {
      size_t end = text_.find('\n', start);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view line = text_.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // Empty lines inside the text are kept, since line numbers come from the index in lines_ and
      // a block takes its lines as they stand. Only an empty rest after the last line feed is
      // dropped.
      if (end < text_.size() || !line.empty()) lines_.push_back(line);
      start = end + 1;
    }
  }

  // ---- tokens -------------------------------------------------------------

  // The text from the character after its opening quote; `at` and `column`
  // move past its closing quote. False when there is none.
  bool read_text(std::string_view line, size_t& at, uint32_t& column, Token& token) {
    Text& text = token.text;
    // Gives the piece that takes the next character. A new one begins at the current column when
    // the text is still empty or its last piece is a directive.
    auto characters = [&]() -> TextPiece& {
      if (text.pieces.empty() || text.pieces.back().kind != TextPiece::Kind::kCharacters) {
        text.pieces.push_back({TextPiece::Kind::kCharacters, {}, 0, column});
      }
      return text.pieces.back();
    };
    while (at < line.size()) {
      const char c = line[at];
      // There is no escape for a quote, so the first one outside a directive ends the text.
      if (c == '"') {
        ++at;
        ++column;
        return true;
      }
      if (c == '{') {
        const size_t close = line.find('}', at);
        const size_t quote = line.find('"', at);
        // A '}' beyond the next quote lies outside this text and cannot close the directive. Only
        // the '{' is skipped then, so the rest is still read as characters and the closing quote
        // is found.
        if (close == std::string_view::npos || (quote != std::string_view::npos && quote < close)) {
          here(column, "a '{' without its '}': write {wait N} or {rule N}");
          ++at;
          ++column;
          continue;
        }
        read_directive(line.substr(at + 1, close - at - 1), column, token);
        // Steps over the directive even if it was faulty. The column moves by characters and `at`
        // by bytes, which differ when something other than ASCII stands between the braces; {wait
        // 4} moves both by 8.
        column += static_cast<uint32_t>(character_count(line.substr(at, close - at + 1)));
        at = close + 1;
        continue;
      }
      // The minimum of 1 keeps the loop moving forward whatever sequence_length returns.
      const size_t length = std::max<size_t>(1, sequence_length(static_cast<uint8_t>(c)));
      const std::string_view character = line.substr(at, length);
      // A font character is a single byte; a longer sequence goes whole to the fault below, so it
      // is reported once and not byte by byte.
      if (character_code(c) != 0 && length == 1) {
        characters().characters += c;
      } else {
        // Left out, and the next character starts a piece of its own, so
        // that each character's column stays its piece's column plus its place.
        if (c >= 'a' && c <= 'z')
          here(column, quoted(character) + " is lower case: the font draws capitals, write " +
                           quoted(std::string(1, static_cast<char>(c - 'a' + 'A'))));
        else if (c == '\t')
          here(column, "a tab is not in the font: write blanks");
        else
          here(column, quoted(character) + " is not in the font, which draws " + kFontRepertoire);
        // With the opening quote in column 1, "ABcD" has its c in column 4, so the piece that
        // takes D begins at column 5.
        text.pieces.push_back({TextPiece::Kind::kCharacters, {}, 0, column + 1});
      }
      at += length;
      ++column;
    }
    // The line ran out first: a text cannot go on to the next line.
    return false;
  }

  // Splits the inside at the first blank after the name, so {wait 5} and { wait  5 } read alike. A
  // good directive becomes a piece of its own; a faulty one adds none.
  void read_directive(std::string_view inside, uint32_t column, Token& token) {
    std::string_view name = inside, count;
    while (!name.empty() && is_blank(name.front())) name.remove_prefix(1);
    const size_t blank = name.find_first_of(" \t");
    if (blank != std::string_view::npos) {
      count = name.substr(blank);
      name = name.substr(0, blank);
      while (!count.empty() && is_blank(count.front())) count.remove_prefix(1);
      while (!count.empty() && is_blank(count.back())) count.remove_suffix(1);
    }
    const std::string written = "{" + std::string(inside) + "}";
    if (name != "wait" && name != "rule") {
      here(column, written + " is neither {wait N} nor {rule N}");
      return;
    }
    // A missing count is an empty string, which number_of refuses, so {wait} gets the same message
    // as a count out of range.
    const auto n = number_of(count);
    const bool wait = name == "wait";
    // A wait counts steps of 0.4 s, so 31 makes 12.4 s; a rule's 255 is the most that the piece's
    // uint8_t holds.
    const uint32_t most = wait ? 31 : 255;
    if (!n || *n < 1 || *n > most) {
      here(column, wait ? written + ": a wait runs from {wait 1} to {wait 31}, 0.4 s to 12.4 s"
                        : written + ": a rule has 1 to 255 hyphens");
      return;
    }
    token.text.pieces.push_back(
        {wait ? TextPiece::Kind::kWait : TextPiece::Kind::kRule, {}, static_cast<uint8_t>(*n), column});
    // Keeps the first directive's column, where read_plain_text puts its one fault for a text that
    // may hold none.
    if (!token.has_directive) token.directive_column = column;
    token.has_directive = true;
  }

  // The line's words and texts up to a comment.
  std::vector<Token> tokens(std::string_view line) {
    std::vector<Token> found;
    size_t at = 0;
    uint32_t column = 1;
    while (at < line.size()) {
      if (is_blank(line[at])) {
        ++at;
        ++column;
        continue;
      }
      // Reached only between tokens, as read_text consumes a '#' inside quotes.
      if (line[at] == '#') break;
      Token token;
      token.column = column;
      if (line[at] == '"') {
        token.is_text = true;
        token.text.where = {line_number(), column};
        ++at;
        ++column;
        if (!read_text(line, at, column, token)) {
          here(token.column, "the text has no closing '\"'");
          // Drops the words already found too, so read_line passes over the line and no fault
          // follows from half a statement.
          return {};
        }
      } else {
        // A quote or '#' ends a word without a blank between: line"HI" gives the word line and the
        // text HI. The loop takes at least one character, as the tests above have ruled out those
        // that stop it.
        const size_t start = at;
        while (at < line.size() && !is_blank(line[at]) && line[at] != '#' && line[at] != '"') ++at;
        token.word = std::string(line.substr(start, at - start));
        column += static_cast<uint32_t>(character_count(token.word));
      }
      found.push_back(std::move(token));
    }
    return found;
  }

  // ---- statements -----------------------------------------------------------

  void read_line() {
    const std::string_view line = lines_[line_];
    std::vector<Token> words = tokens(line);
    // Blank lines and comments end here, and so does a line whose text was never closed.
    if (words.empty()) return;
    const Token& first = words.front();
    if (first.is_text) {
      here(first.column, "a line begins with a keyword (board, number, slogan, page, line, closing ...), not a text");
      return;
    }
    // The other spelling is mapped at once, so what follows knows `colour` alone; messages about
    // an unknown keyword still quote the word as written.
    const std::string keyword = first.word == "color" ? "colour" : first.word;
    if (std::find(std::begin(kKeywords), std::end(kKeywords), keyword) == std::end(kKeywords)) {
      const std::string small = lower(keyword);
      if (std::find(std::begin(kKeywords), std::end(kKeywords), small) != std::end(kKeywords))
        here(first.column, "keywords are written in lower case: " + quoted(small) + ", not " + quoted(first.word));
      else
        here(first.column, quoted(first.word) +
                               " is not a keyword of a board file (board, logo, number, head, slogan, theme, colour, "
                               "font, page, line, closing, song)");
      return;
    }
    // Copied before the erase below, after which `first` no longer refers to the keyword.
    const Where where{line_number(), first.column};
    // The methods get only what follows the keyword, so words[0] is their first argument.
    words.erase(words.begin());
    if (keyword == "board") return read_plain_text(words, where, "board", "the board's name", board_.name, board_.name_where);
    if (keyword == "number") {
      return read_plain_text(words, where, "number", "the telephone number", board_.number, board_.number_where);
    }
    if (keyword == "logo") {
      Text logo;
      read_plain_text(words, where, "logo", "the logo's word", logo, board_.logo_where);
      board_.logo = std::move(logo);
      return;
    }
    if (keyword == "head") return read_head(words, where);
    if (keyword == "slogan") return read_slogan(words, where);
    if (keyword == "theme") return read_theme(words, where);
    if (keyword == "colour") return read_colour(words, where);
    if (keyword == "font") return read_font(words, where);
    if (keyword == "page") return read_page(words, where);
    if (keyword == "line") return read_page_line(words, where);
    if (keyword == "closing" || keyword == "song") return read_block(words, where, keyword);
    // Only `end` is left here. read_block consumes the end line of its own block, so one that
    // arrives as a statement closes nothing.
    here(where.column, "'end' without a closing or song block before it");
  }

  bool once(Where& seen, const Where& where, const char* keyword) {
    // Lines count from 1, so 0 means not seen yet. The place is noted before the statement's words
    // are looked at; a second line is therefore reported even if the first was faulty.
    if (seen.line != 0) {
      here(where.column, std::string("a second '") + keyword + "' line: the first is on line " +
                             std::to_string(seen.line));
      return false;
    }
    seen = where;
    return true;
  }

  void nothing_after(const std::vector<Token>& words, size_t from, const std::string& what) {
    // `from` is the number of words the statement could use. Only the first one beyond them is
    // reported, and the caller keeps what it has read.
    if (words.size() > from) {
      const Token& extra = words[from];
      here(extra.column, "unexpected " + (extra.is_text ? std::string("text") : quoted(extra.word)) + " after " + what);
    }
  }

  // Whether the words start with a text in double quotes; if not, `fault`
  // is said where the text should be.
  bool starts_with_text(const std::vector<Token>& words, const Where& where, const std::string& fault) {
    if (!words.empty() && words.front().is_text) return true;
    here(words.empty() ? where.column : words.front().column, fault);
    return false;
  }

  // One text of font characters alone: the name, the number, the logo.
  void read_plain_text(const std::vector<Token>& words, const Where& where, const char* keyword,
                       const std::string& what, Text& text, Where& seen) {
    if (!once(seen, where, keyword)) return;
    if (!starts_with_text(words, where,
                          std::string(keyword) + " needs " + what + " in double quotes, like " + keyword + " \"" +
                              (std::string(keyword) == "number" ? "(555) 12-345-600" : "HARBOUR LIGHTS") + "\""))
      return;
    const Token& token = words.front();
    // Reading goes on after this fault, so extra words behind the text are reported in the same
    // pass.
    if (token.has_directive) here(token.directive_column, what + " takes no {wait} or {rule}");
    text = token.text;
    nothing_after(words, 1, what);
  }

  // "at X,Y" from words[from]; the place's words may hold blanks ("10, 165").
  std::optional<Place> read_place(const std::vector<Token>& words, size_t from) {
    // The word before `from` must be the 'at' itself, so `from` is at least 1; its column serves
    // when nothing follows it.
    const uint32_t column = words[from - 1].column;
    std::string place;
    uint32_t place_column = 0;
    for (size_t i = from; i < words.size(); ++i) {
      if (words[i].is_text) {
        here(words[i].column, "unexpected text after 'at'");
        return std::nullopt;
      }
      if (place_column == 0) place_column = words[i].column;
      // Joined without blanks, "10," and "165" become "10,165".
      place += words[i].word;
    }
    const size_t comma = place.find(',');
    // The first comma divides the two numbers. Without one both stay empty, and a second one falls
    // into y, where number_of refuses it.
    const auto x = comma == std::string::npos ? std::nullopt : number_of(std::string_view(place).substr(0, comma));
    const auto y = comma == std::string::npos ? std::nullopt : number_of(std::string_view(place).substr(comma + 1));
    if (!x || !y) {
      here(place_column != 0 ? place_column : column,
           "'at' takes a place x,y in pixels, like at 10,165" + (place.empty() ? std::string() : ", not " + quoted(place)));
      return std::nullopt;
    }
    // Both limits are tested before returning, so a place that is off in x and in y gets two
    // faults. The lowest top is 456 because 24 rows from there end at row 479.
    bool fits = true;
    if (*x > page_script::kLastColumn) {
      here(place_column, "x " + std::to_string(*x) + " lies off the screen: x runs from 0 to 639");
      fits = false;
    }
    if (*y > page_script::kLastBoxTop) {
      here(place_column, "y " + std::to_string(*y) +
                             " puts the text below the screen: y, the top row of its 24 rows, runs from 0 to 456");
      fits = false;
    }
    if (!fits) return std::nullopt;
    return Place{static_cast<uint16_t>(*x), static_cast<uint16_t>(*y)};
  }

  void read_head(const std::vector<Token>& words, const Where& where) {
    if (!once(board_.head_where, where, "head")) return;
    if (words.empty() || words.front().is_text || words.front().word != "at") {
      here(words.empty() ? where.column : words.front().column,
           "head takes the place of the name's line: head at X,Y (leave it out to centre it on row 115)");
      return;
    }
    // A faulty place leaves head_at empty, as if there were no head line; the fault that
    // read_place recorded marks the difference.
    board_.head_at = read_place(words, 1);
  }

  // A line's place after its text: nothing, "centred" or "at X,Y".
  bool read_placing(const std::vector<Token>& words, Placing& placing, Place& at, bool may_centre) {
    // Nothing after the text leaves `placing` and `at` as the caller set them, which is how a
    // default survives.
    if (words.size() < 2) return true;
    const Token& how = words[1];
    if (!how.is_text && how.word == "at") {
      // read_place takes all the words that remain, so nothing_after is not needed on this path.
      const auto place = read_place(words, 2);
      if (!place) return false;
      placing = Placing::kAt;
      at = *place;
      return true;
    }
    if (!how.is_text && may_centre && (how.word == "centred" || how.word == "centered")) {
      placing = Placing::kCentred;
      nothing_after(words, 2, "'centred'");
      return true;
    }
    here(how.column, std::string("after the text comes nothing, ") + (may_centre ? "'centred' " : "") +
                         "or 'at X,Y', not " + (how.is_text ? std::string("a second text") : quoted(how.word)));
    return false;
  }

  void read_slogan(const std::vector<Token>& words, const Where& where) {
    if (board_.slogans.size() == 2) {
      here(where.column, "a third slogan line: the head has two (the first on line " +
                             std::to_string(board_.slogans[0].where.line) + ")");
      return;
    }
    if (!starts_with_text(words, where, "slogan needs its words in double quotes, like slogan \"THE BEST BOARD IN TOWN\""))
      return;
    Slogan slogan;
    slogan.text = words.front().text;
    slogan.where = where;
    Placing placing = Placing::kDefault;
    // A slogan with a faulty place is not kept and so does not count towards the two.
    if (!read_placing(words, placing, slogan.at, true)) return;
    // Centred is the slogan's default.
    slogan.placing = placing == Placing::kAt ? Placing::kAt : Placing::kDefault;
    board_.slogans.push_back(std::move(slogan));
  }

  void read_theme(const std::vector<Token>& words, const Where& where) {
    if (!once(board_.theme_where, where, "theme")) return;
    if (words.empty() || words.front().is_text) {
      here(words.empty() ? where.column : words.front().column,
           "theme takes a theme's name: " + std::string(theme_names()));
      return;
    }
    if (!find_theme(words.front().word)) {
      here(words.front().column, quoted(words.front().word) + " is not a theme: " + std::string(theme_names()));
      return;
    }
    // Only the name is stored, once find_theme has recognised it.
    board_.theme = words.front().word;
    nothing_after(words, 1, "the theme's name");
  }

  void read_colour(const std::vector<Token>& words, const Where& where) {
    // There is no once() here: colour lines may repeat as long as their numbers differ.
    if (words.size() != 4 || std::any_of(words.begin(), words.end(), [](const Token& t) { return t.is_text; })) {
      here(where.column, "colour takes four numbers: colour N RED GREEN BLUE, N from 0 to 15 and each of red, green "
                         "and blue from 0 to 63");
      return;
    }
    Colour colour;
    colour.where = where;
    bool good = true;
    // All four are looked at before giving up, so each bad number gets its own fault. "colour 3 63
    // 0 0" ends as index 3 with rgb 63, 0, 0.
    for (size_t i = 0; i < 4; ++i) {
      const auto value = number_of(words[i].word);
      const uint32_t most = i == 0 ? 15 : 63;
      if (!value) {
        here(words[i].column, quoted(words[i].word) + " is not a number");
        good = false;
      } else if (*value > most) {
        here(words[i].column, i == 0 ? "colour " + std::to_string(*value) + ": the palette's colours are 0 to 15"
                                     : std::to_string(*value) + " is over 63: each of red, green and blue runs from 0 "
                                                                "to 63 (the VGA's 6-bit levels)");
        good = false;
      } else if (i == 0) {
        colour.index = static_cast<uint8_t>(*value);
      } else {
        colour.rgb[i - 1] = static_cast<uint8_t>(*value);
      }
    }
    if (!good) return;
    // Only colours without faults were stored, so a faulty earlier line does not make this one a
    // duplicate.
    for (const Colour& earlier : board_.colours) {
      if (earlier.index == colour.index) {
        here(words[0].column, "colour " + std::to_string(colour.index) + " is given twice: first on line " +
                                  std::to_string(earlier.where.line));
        return;
      }
    }
    board_.colours.push_back(colour);
  }

  void read_font(const std::vector<Token>& words, const Where& where) {
    if (!once(board_.font_where, where, "font")) return;
    if (words.empty() || words.front().is_text || (words.front().word != "full" && words.front().word != "dotted")) {
      here(words.empty() ? where.column : words.front().column,
           "font takes full (J, K, Z and 7 drawn) or dotted (the built-in font, where they are dots)");
      return;
    }
    board_.full_font = words.front().word == "full";
    nothing_after(words, 1, "the font");
  }

  // Seconds in steps of 0.4: "4", "0.8", "12.4".
  std::optional<uint8_t> read_hold(const Token& token) {
    const std::string& word = token.word;
    const size_t point = word.find('.');
    // Without a point, substr gets npos and yields the whole word.
    const auto whole = number_of(std::string_view(word).substr(0, point));
    // Starts at 0, so "4" reads as 4.0. With a point exactly one digit must follow: "2." and
    // "2.45" are both refused.
    std::optional<uint32_t> tenth = 0;
    if (point != std::string::npos) tenth = word.size() == point + 2 ? number_of(std::string_view(word).substr(point + 1)) : std::nullopt;
    if (token.is_text || !whole || !tenth) {
      here(token.column, "hold takes seconds, like hold 4 or hold 2.4, not " +
                             (token.is_text ? std::string("a text") : quoted(word)));
      return std::nullopt;
    }
    // Whole tenths avoid rounding: "2.4" gives 24 and so 6 steps, while "2.5" gives 25, which 4
    // does not divide. The limit of 124 is 31 steps, the same as the longest {wait}.
    const uint32_t tenths = *whole * 10 + *tenth;
    if (tenths % 4 != 0 || tenths > 124) {
      here(token.column, "a hold of " + word + " s: holds come in steps of 0.4 s, from 0 to 12.4 s");
      return std::nullopt;
    }
    return static_cast<uint8_t>(tenths / 4);
  }

  // A faulty page line still opens its page, so that its lines are read.
  void read_page(const std::vector<Token>& words, const Where& where) {
    Page page;
    page.where = where;
    // Index of the first word not yet used; it is still 0 at the 'at' test when no hold came
    // before.
    size_t at = 0;
    if (at < words.size() && !words[at].is_text && words[at].word == "hold") {
      if (at + 1 < words.size()) {
        // A faulty hold leaves the page's default in place, and reading goes on.
        if (const auto hold = read_hold(words[at + 1])) page.hold = *hold;
      } else {
        here(words[at].column, "hold takes seconds, like hold 4");
      }
      // After a lone `hold` this passes the end of the words, which the comparisons below allow
      // for.
      at += 2;
    }
    if (at < words.size() && !words[at].is_text && words[at].word == "at") {
      if (at == 0)
        here(words[at].column, "'at' places the page's hold: write page hold S at X,Y");
      else
        page.hold_at = read_place(words, at + 1);
      at = words.size();
    }
    nothing_after(words, at, "the page's hold");
    board_.pages.push_back(std::move(page));
    // Set for good: no statement closes a page, so a line after, say, a theme still goes to the
    // page above it.
    page_open_ = true;
  }

  void read_page_line(const std::vector<Token>& words, const Where& where) {
    if (!page_open_) {
      // After a faulty line the page may be what it meant.
      if (faults_.empty()) here(where.column, "a line belongs to a page: write a line 'page hold 4' above it");
      return;
    }
    if (!starts_with_text(words, where, "line needs its text in double quotes, like line \"OPEN 24 HOURS\"")) return;
    PageLine page_line;
    page_line.text = words.front().text;
    page_line.where = where;
    // A line with a faulty place is left out of its page.
    if (!read_placing(words, page_line.placing, page_line.at, true)) return;
    // back() is valid because page_open_ is set only after a page was added.
    board_.pages.back().lines.push_back(std::move(page_line));
  }

  // "closing" or "song", then its lines as they stand, up to "end closing"
  // or "end song".
  void read_block(const std::vector<Token>& words, const Where& where, const std::string& keyword) {
    nothing_after(words, 0, quoted(keyword) + " (its text begins on the next line)");
    const std::string end = "end " + keyword;
    std::vector<std::string> body;
    size_t line = line_ + 1;
    for (; line < lines_.size(); ++line) {
      std::string_view content = lines_[line];
      while (!content.empty() && is_blank(content.front())) content.remove_prefix(1);
      while (!content.empty() && is_blank(content.back())) content.remove_suffix(1);
      // Blanks around the end line are ignored, but the rest must match exactly: two blanks
      // between the words or a comment behind them make it part of the body.
      if (content == end) break;
      // The raw line is kept with its blanks, and a '#' or a quote has no special meaning here.
      body.emplace_back(lines_[line]);
    }
    // With no end line the block has taken the rest of the file, so this is reported at the
    // keyword, and reading stops after it.
    if (line == lines_.size()) {
      here(where.column, "the " + std::string(keyword == "song" ? "song" : "closing text") + " has no line '" + end +
                             "' after it");
    }
    // Asked only after the body was gathered, so a second block is skipped whole rather than
    // having its lines read as statements; its body is dropped.
    const bool first = keyword == "closing" ? once(board_.closing_where, where, "closing")
                                            : once(board_.song_where, where, "song");
    if (first && keyword == "closing") board_.closing = std::move(body);
    if (first && keyword == "song") {
      std::string score;
      // The closing text stays a list of lines, but the song is one string with a line feed after
      // each line, the last included: A and B give "A\nB\n".
      for (const std::string& score_line : body) score += score_line + "\n";
      board_.song = std::move(score);
    }
    line_ = line;  // the loop steps past the end line
  }

  std::string_view text_;
  // Views into text_ without their line ends.
  std::vector<std::string_view> lines_;
  // Counts from 0; line_number() adds the 1 that messages need.
  size_t line_ = 0;
  bool page_open_ = false;
  Board board_;
  // One entry is enough to hold back check_board, and also the complaint about a line without a
  // page.
  std::vector<Fault> faults_;
};

}  // namespace

BoardReading read_board(std::string_view text, std::string file_name) {
  // The board comes back even when there are faults, holding what could be read, so callers must
  // look at the faults before using it.
  BoardReading reading = Reader(text).read();
  reading.file_name = std::move(file_name);
  return reading;
}

// Needs only the size and no Reader, so it can be made without the text at hand.
Fault too_big_fault(uint64_t size) {
  return {0, 0,
          "the file is " + with_thousands(size) + " bytes: a board file holds at most " +
              with_thousands(kLargestBoardFile) + " (1 MiB); is it the right file?"};
}

std::string builtin_board_text() {
  // The size is given explicitly, so the asset needs no terminating zero.
  return std::string(reinterpret_cast<const char*>(assets::kBuiltinBoardText), assets::kBuiltinBoardTextSize);
}

}  // namespace board
