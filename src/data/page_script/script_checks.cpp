/*
 * Holds a parsed script to two sets of rules and throws at the first one broken. check_script
 * first runs the general rules over all items, then makes sure that the cycle types something,
 * then compares each item with its entry in kScriptLayout, and looks at the item count last.
 * Within one layout entry the length is settled before the waits and the body, since those work
 * from both ends of the text. Patterns are matched on the readable form, in which each byte gives
 * one character.
 */
#include "script_checks.h"

#include <cstring>

#include "pack_output.h"
#include "script_layout.h"
#include "script_rules.h"

namespace page_script {
namespace {

constexpr char kPunctuation[] = "!/-():.";

// The codes run on without gaps: letters from 0x41, digits from 0x5B, punctuation from 0x65. So
// 0x5D gives '0' + 2 = '2', and 0x67 gives kPunctuation[2], '-'. Any other code reads as '?'.
char readable_character(uint8_t b) {
  if (is_wait(b)) return '~';
  if (b == 0x20) return ' ';
  if (b >= 0x41 && b <= 0x5A) return static_cast<char>(b);
  if (b >= 0x5B && b <= 0x64) return static_cast<char>('0' + (b - 0x5B));
  if (b >= 0x65 && b <= 0x6B) return kPunctuation[b - 0x65];
  return '?';
}

// Keeps a reference to the item, so it must not outlive it. Callers build the message even when
// the rule holds, so its expressions have to work for good items too.
class ItemCheck {
 public:
  explicit ItemCheck(const Item& item) : item_(item) {}

  void require(bool holds, const std::string& what) const {
    if (!holds) throw pack::Error("item " + std::to_string(item_.number) + ": " + what);
  }

 private:
  const Item& item_;
};

const char* kind_name(ItemKind kind) {
  switch (kind) {
    case ItemKind::kText: return "a text";
    case ItemKind::kClear: return "a clear marker";
    case ItemKind::kLoop: return "a loop marker";
  }
  return "?";
}

void check_codes(const Item& item, const ItemCheck& check) {
  for (const uint8_t b : item.text) {
    check.require(is_wait(b) || b == 0x20 || is_character_code(b),
                  "byte " + std::to_string(b) + " is not a character, blank or wait");
    check.require(!is_dot_code(b), std::string("'") + readable_character(b) +
                                 "' has no drawn shape in the font (J, K, Z and 7 are single dots)");
  }
}

void check_waits(const Item& item, const ItemLayout& layout, const ItemCheck& check) {
  const std::vector<uint8_t>& t = item.text;
  const auto wait_name = [](uint8_t n) { return "a wait of " + std::to_string(n); };
  if (layout.lead_wait != 0)
    check.require(t.front() == layout.lead_wait, "must begin with " + wait_name(layout.lead_wait));
  if (layout.end_wait != 0)
    check.require(t.back() == layout.end_wait, "must end with " + wait_name(layout.end_wait));
  // No wait may stand from index from up to, but not including, to. A 24-byte text with an end
  // wait has 0 and 23, so only its last byte may be one.
  const size_t from = layout.lead_wait != 0 ? 1 : 0;
  const size_t to = t.size() - (layout.end_wait != 0 ? 1 : 0);
  for (size_t i = 0; i < t.size(); ++i)
    check.require(!is_wait(t[i]) || i < from || i >= to,
                  "a wait at byte " + std::to_string(i + 1) + " where none belongs");
}

bool matches(const std::string& text, const char* pattern) {  // '#' is any digit
  if (text.size() != std::strlen(pattern)) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (pattern[i] == '#' ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}

bool is_node_address(const std::string& s) {  // zone:net/node
  const size_t colon = s.find(':'), slash = s.find('/');
  if (colon == std::string::npos || slash == std::string::npos || slash < colon) return false;
  // An empty range fails, so "1:/4" is refused. A second ':' or '/' falls inside one of the ranges
  // and fails as a non-digit.
  const auto digits = [&](size_t from, size_t to) {
    if (to <= from) return false;
    for (size_t i = from; i < to; ++i)
      if (s[i] < '0' || s[i] > '9') return false;
    return true;
  };
  return digits(0, colon) && digits(colon + 1, slash) && digits(slash + 1, s.size());
}

void check_node_address(const std::string& body, size_t spaces, const ItemCheck& check) {
  // Measures the last run of blanks. In "ABNET   12:345/678" the address starts at run_end 8 and
  // the name stops at name_end 5, which leaves 3 blanks. A failed search gives npos, and npos + 1
  // wraps to 0, hence the tests against 0.
  const size_t run_end = body.rfind(' ') + 1;
  const size_t name_end = body.find_last_not_of(' ', run_end - 1) + 1;
  check.require(run_end != 0 && name_end != 0 && run_end - name_end == spaces &&
                    body.find_first_of(' ') != 0,
                "must be a network's name, " + std::to_string(spaces) +
                    " blanks and the node address");
  check.require(is_node_address(body.substr(run_end)),
                "\"" + body.substr(run_end) + "\" is not a node address zone:net/node");
}

void check_body(const Item& item, const ItemLayout& layout, const ItemCheck& check) {
  const std::string t = readable(item.text);
  const size_t from = layout.lead_wait != 0 ? 1 : 0;
  // Cuts the waits off, so a text that is only its end wait leaves an empty body.
  const std::string body = t.substr(from, t.size() - from - (layout.end_wait != 0 ? 1 : 0));
  const bool trimmed = !body.empty() && body.front() != ' ' && body.back() != ' ';
  switch (layout.body) {
    case Body::kWords:
      check.require(trimmed, "the words must not begin or end with a blank");
      break;
    case Body::kNameAndNumber:
      check.require(matches(body, "STORMHARBOUR!  (##) ##-###-###"),
                    "must read STORMHARBOUR!, two blanks and a number like (12) 34-560-890, not \"" +
                        body + "\"");
      break;
    case Body::kRule:
      // An empty body would pass too, but the length was checked before.
      check.require(body.find_first_not_of('-') == std::string::npos, "a rule holds only hyphens");
      break;
    case Body::kCallNow:
      check.require(body == "----CALL NOW----", "must read ----CALL NOW----");
      break;
    case Body::kNodeAddress:
      check_node_address(body, layout.spaces, check);
      break;
    case Body::kBaud:
      // More than 5 characters means at least one before " BAUD"; the test also keeps size() - 5
      // from wrapping.
      check.require(trimmed && body.size() > 5 && body.substr(body.size() - 5) == " BAUD",
                    "the modem speed must end with \" BAUD\"");
      break;
    case Body::kNothing:
      check.require(body.empty(), "must hold no character");
      break;
  }
}

void check_screen_area(const Item& item, bool in_cycle, const ItemCheck& check) {
  const std::string problem = screen_area_problem(item.x, item.y, item.text, in_cycle, nullptr);
  check.require(problem.empty(), problem);
}

// Rules every script keeps, whatever its layout.
void check_general(const Item& item, bool in_cycle) {
  const ItemCheck check(item);
  if (item.kind != ItemKind::kText) return;
  check_codes(item, check);
  check_screen_area(item, in_cycle, check);
}

// The fixed layout of this board's script.
void check_layout(const Item& item, const ItemLayout& layout) {
  const ItemCheck check(item);
  check.require(item.kind == layout.kind, std::string("must be ") + kind_name(layout.kind) +
                                              ", not " + kind_name(item.kind));
  if (item.kind != ItemKind::kText) return;
  check.require(item.x == layout.x && item.y == layout.y,
                "must stand at " + std::to_string(layout.x) + "," + std::to_string(layout.y) +
                    ", not " + std::to_string(item.x) + "," + std::to_string(item.y));
  // check_waits calls front() and back(), and check_body subtracts the waits from the size, so
  // this test must come before both.
  check.require(item.text.size() == layout.length,
                "must be " + std::to_string(layout.length) + " text bytes long (waits included), not " +
                    std::to_string(item.text.size()));
  check_waits(item, layout, check);
  check_body(item, layout, check);
}

}  // namespace

std::string readable(const std::vector<uint8_t>& text) {
  std::string out;
  for (const uint8_t b : text) out += readable_character(b);
  return out;
}

void check_script(const Script& script) {
  const size_t count = script.items.size();
  for (size_t i = 0; i < count; ++i) check_general(script.items[i], i >= script.cycle_start);
  bool cycle_types = false;
  for (size_t i = script.cycle_start; i < count; ++i) cycle_types = cycle_types || types_something(script.items[i].text);
  // Also catches a cycle without items. cycle_start counts from 0 and item numbers from 1, hence
  // the + 1.
  if (!cycle_types)
    throw pack::Error("item " + std::to_string(script.cycle_start + 1) +
                      " on: the cycle holds no character or wait, so one writer step would never end");

  // The total is compared after this loop, so a lost item is reported where the order breaks:
  // without the first clear marker, the message names item 12 instead of only giving a count of
  // 36.
  for (size_t i = 0; i < count && i < kItemCount; ++i) check_layout(script.items[i], kScriptLayout[i]);
  if (count != kItemCount)
    throw pack::Error("the script has " + std::to_string(count) + " items, not " +
                      std::to_string(kItemCount));
}

}  // namespace page_script
