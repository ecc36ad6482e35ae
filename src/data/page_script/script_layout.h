// What each item of the typewriter's script must be: its kind, place, length
// (text bytes with waits, without the closing 0x00), waits and role. The
// wording inside each role is free.
#pragma once

#include <cstdint>

#include "script_text.h"

namespace page_script {

enum class Body : uint8_t {
  kWords,          // free wording, no blank at either end
  kNameAndNumber,  // "STORMHARBOUR!", two blanks, a number like (12) 34-560-890
  kRule,           // hyphens only
  kCallNow,        // ----CALL NOW----
  kNodeAddress,    // network name, a run of `spaces` blanks, zone:net/node
  kBaud,           // words ending in " BAUD"
  kNothing,        // no character at all
};

struct ItemLayout {
  ItemKind kind;
  uint16_t x, y;
  uint8_t length;
  uint8_t lead_wait;  // a wait the text begins with, 0 for none
  uint8_t end_wait;   // a wait the text ends with, 0 for none
  Body body;
  uint8_t spaces;  // the run of blanks of a node address
};

inline constexpr int kItemCount = 37;

constexpr ItemLayout text_item(uint16_t x, uint16_t y, uint8_t length, Body body = Body::kWords,
                          uint8_t end_wait = 0, uint8_t spaces = 0) {
  return {ItemKind::kText, x, y, length, 0, end_wait, body, spaces};
}
inline constexpr ItemLayout kClear = {ItemKind::kClear, 0, 0, 0, 0, 0, Body::kNothing, 0};
inline constexpr ItemLayout kLoop = {ItemKind::kLoop, 0, 0, 0, 0, 0, Body::kNothing, 0};

inline constexpr ItemLayout kScriptLayout[kItemCount] = {
    // The head: name and number, four rules, the slogan.
    {ItemKind::kText, 25, 115, 31, 3, 0, Body::kNameAndNumber, 0},
    text_item(0, 95, 107, Body::kRule),
    text_item(0, 135, 107, Body::kRule),
    text_item(0, 0, 107, Body::kRule),
    text_item(0, 350, 107, Body::kRule),
    text_item(11, 34, 28),
    text_item(230, 60, 9, Body::kWords, 3),
    // Page 1: world headquarters and distribution sites.
    text_item(10, 165, 25),
    text_item(10, 205, 24),
    text_item(10, 245, 24),
    text_item(10, 285, 24, Body::kWords, 10),
    kClear,
    // Page 2: national headquarters.
    text_item(10, 165, 15),
    text_item(10, 205, 19),
    text_item(10, 245, 17),
    text_item(10, 285, 21, Body::kWords, 10),
    kClear,
    // Page 3: more national headquarters, the sound-card maker's node.
    text_item(10, 160, 17),
    text_item(10, 198, 17),
    text_item(10, 236, 24),
    text_item(10, 274, 14),
    text_item(10, 312, 29, Body::kWords, 10),
    kClear,
    // Page 4: the message networks.
    text_item(0, 165, 18, Body::kNodeAddress, 0, 3),
    text_item(0, 215, 24, Body::kNodeAddress, 0, 7),
    text_item(0, 265, 21, Body::kNodeAddress, 0, 8),
    text_item(0, 315, 22, Body::kNodeAddress, 10, 5),
    kClear,
    // Page 5: modem, hours, storage, call now; then a last hold.
    text_item(200, 165, 10, Body::kBaud),
    text_item(170, 205, 13),
    text_item(192, 245, 12),
    text_item(203, 285, 37, Body::kRule),
    text_item(198, 300, 16, Body::kCallNow),
    text_item(203, 315, 37, Body::kRule),
    text_item(0, 0, 1, Body::kNothing, 10),
    kClear,
    kLoop,
};

}  // namespace page_script
