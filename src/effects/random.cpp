#include "effects/random.h"

#include "pc/program_variable.h"
#include "screen/screen_geometry.h"

PROGRAM_VARIABLE RandomStateRecord RandomState = {0x348B, 0x7F34, 0x32BF};

namespace {

constexpr uint16_t kColumnBits = 0x03FF;

uint16_t rotate_left_2(uint16_t value) { return static_cast<uint16_t>(value << 2 | value >> 14); }
uint16_t rotate_right_1(uint16_t value) { return static_cast<uint16_t>(value >> 1 | value << 15); }

}  // namespace

// Each stage feeds on the value the stage before it has just stored.
uint16_t random_next() {
  const uint16_t u = rotate_left_2(static_cast<uint16_t>(RandomState.s0 + 0xA137));
  RandomState.s0 = u;
  const uint16_t v = rotate_right_1(static_cast<uint16_t>(RandomState.s1 + 0x63F7 + u));
  RandomState.s1 = v;
  const uint16_t w = static_cast<uint16_t>(RandomState.s2 + 0x784A - v);
  RandomState.s2 = w;
  return static_cast<uint16_t>((u ^ w) + v);
}

// Rejecting 640..1023 keeps the columns equally likely.
uint16_t random_column() {
  for (;;) {
    const uint16_t column = random_next() & kColumnBits;
    if (column < kScreenWidth) return column;
  }
}

// The lowest non-zero 2-bit group of a non-zero value; a zero is drawn again.
uint8_t random_direction() {
  uint16_t value;
  do value = random_next();
  while (value == 0);
  while ((value & 3) == 0) value = static_cast<uint16_t>(value >> 2);
  return static_cast<uint8_t>(value & 3);
}
