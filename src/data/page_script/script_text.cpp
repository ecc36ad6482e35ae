/*
 * Turns the script's source into a Script, one line at a time. read_script skips blank and comment
 * lines, notes where the cycle mark stands and hands each remaining line to read_item, which reads
 * the place and passes the quoted text to read_text for conversion into font codes. The first
 * problem throws pack::Error, so a returned Script has passed all these checks.
 */
#include "script_text.h"

#include <cctype>
#include <cstring>
#include <sstream>

#include "pack_output.h"

namespace page_script {
namespace {

constexpr char kPunctuation[] = "!/-():.";  // codes 0x65 to 0x6B in this order
constexpr uint8_t kHyphen = 0x67;

// Throws in every case, so callers go on below a failed check without a return of their own.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw pack::Error(where + ": " + what);
}

int read_number(const std::string& digits, const std::string& where, const std::string& what) {
  // The order matters: the digit and length tests come first, so std::stoi cannot throw or
  // overflow. "99999" gets through to the range test and fails there; "007" reads as 7.
  if (digits.empty() || digits.size() > 5 ||
      digits.find_first_not_of("0123456789") != std::string::npos || std::stoi(digits) > 0xFFFF)
    fail(where, what + " must be a number from 0 to 65535, not \"" + digits + "\"");
  return std::stoi(digits);
}

// Gives 0 for a character the font lacks, which no valid character maps to. '7' gives 0x5B + 7 =
// 0x62, and '-' at index 2 gives 0x65 + 2 = 0x67.
uint8_t character_code(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c);
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(0x5B + (c - '0'));
  if (c == ' ') return 0x20;
  const char* mark = std::strchr(kPunctuation, c);
  // strchr also finds the terminating zero, so without the test for '\0' a zero character would
  // pass as code 0x6C.
  if (c != '\0' && mark != nullptr) return static_cast<uint8_t>(0x65 + (mark - kPunctuation));
  return 0;
}

void read_directive(const std::string& directive, std::vector<uint8_t>& out,
                    const std::string& where) {
  std::istringstream words(directive);
  std::string name, count, rest;
  words >> name >> count >> rest;
  // A third word lands in rest and is refused. A missing count leaves an empty string, which
  // read_number refuses.
  if (!rest.empty() || (name != "wait" && name != "rule"))
    fail(where, "{" + directive + "} is neither {wait N} nor {rule N}");
  const int n = read_number(count, where, "{" + name + "}'s count");
  if (name == "wait") {
    if (n < 1 || n > 31) fail(where, "a wait runs from 1 to 31, not " + std::to_string(n));
    // The count itself is the byte stored, hence the limit of 31: waits occupy 0x01 to 0x1F, just
    // below the space.
    out.push_back(static_cast<uint8_t>(n));
  } else {
    if (n < 1 || n > 255) fail(where, "a rule has 1 to 255 hyphens, not " + std::to_string(n));
    out.insert(out.end(), static_cast<size_t>(n), kHyphen);
  }
}

std::vector<uint8_t> read_text(const std::string& quoted, const std::string& where) {
  // The size test keeps a lone quote from serving as both the opening and the closing one. An
  // empty pair is accepted and gives an empty text.
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
    fail(where, "the text must stand between double quotes");
  const std::string text = quoted.substr(1, quoted.size() - 2);
  std::vector<uint8_t> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      const size_t close = text.find('}', i);
      if (close == std::string::npos) fail(where, "a '{' without its '}'");
      read_directive(text.substr(i + 1, close - i - 1), out, where);
      // The loop's own increment then steps past the closing brace.
      i = close;
      continue;
    }
    const uint8_t code = character_code(text[i]);
    if (code == 0)
      fail(where, std::string("'") + text[i] +
                      "' is not in the font (capitals, digits, ! / - ( ) : . and blanks)");
    out.push_back(code);
  }
  return out;
}

Item read_item(const std::string& content, int number, int line) {
  const std::string where = "line " + std::to_string(line) + ", item " + std::to_string(number);
  std::istringstream words(content);
  std::string given, kind;
  words >> given >> kind;
  // The written number must match the item's position, so a dropped or swapped line is noticed at
  // once.
  if (given != std::to_string(number)) fail(where, "the line is numbered \"" + given + "\"");
  Item item;
  item.number = number;
  std::string rest;
  if (kind == "clear" || kind == "loop") {
    item.kind = kind == "clear" ? ItemKind::kClear : ItemKind::kLoop;
    if (words >> rest) fail(where, "nothing may follow " + kind);
    return item;
  }
  if (kind != "at") fail(where, "expected at, clear or loop");
  std::string place;
  words >> place;
  // The place is a single blank-free word: "10,20" is read, while "10, 20" leaves y empty and
  // fails.
  const size_t comma = place.find(',');
  if (comma == std::string::npos) fail(where, "the place must read x,y");
  item.x = static_cast<uint16_t>(read_number(place.substr(0, comma), where, "x"));
  item.y = static_cast<uint16_t>(read_number(place.substr(comma + 1), where, "y"));
  // The rest is taken as a whole line, not word by word, to keep the blanks inside the quotes;
  // only those outside are trimmed.
  std::getline(words, rest);
  const size_t first = rest.find_first_not_of(" \t");
  const size_t last = rest.find_last_not_of(" \t");
  item.text = read_text(first == std::string::npos ? "" : rest.substr(first, last - first + 1), where);
  return item;
}

}  // namespace

Script read_script(const std::string& source) {
  Script script;
  bool cycle_seen = false;
  std::istringstream lines(source);
  std::string raw;
  for (int line = 1; std::getline(lines, raw); ++line) {
    if (!raw.empty() && raw.back() == '\r')
      fail("line " + std::to_string(line), "the file must use LF line breaks");
    const size_t first = raw.find_first_not_of(" \t");
    if (first == std::string::npos || raw[first] == '#') continue;
    const std::string content = raw.substr(first, raw.find_last_not_of(" \t") - first + 1);
    if (content == "cycle") {
      if (cycle_seen) fail("line " + std::to_string(line), "a second cycle mark");
      cycle_seen = true;
      // The mark is no item and takes no number: after three items it stores 3, the index of the
      // item numbered 4.
      script.cycle_start = script.items.size();
      continue;
    }
    script.items.push_back(read_item(content, static_cast<int>(script.items.size()) + 1, line));
  }
  if (!cycle_seen) throw pack::Error("the cycle mark is missing");
  return script;
}

}  // namespace page_script
