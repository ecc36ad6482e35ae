// The one source of chance in the picture: a small three-stage generator
// that starts from stored values, so every run draws the same sequence.
#pragma once

#include <stdint.h>

#include "screen/screen_geometry.h"

struct RandomStateRecord {
  uint16_t s0;
  uint16_t s1;
  uint16_t s2;
};

// Starts at 0x348B, 0x7F34, 0x32BF with the program's data; start-up leaves
// it alone and only random_next changes it.
extern RandomStateRecord RandomState;

uint16_t random_next();
// A screen column, 0..639, every column with the same chance.
uint16_t random_column();
// 1, 2 or 3 with the same chance.
uint8_t random_direction();

// The same draws on a copy of the state, for a loop that keeps the state in
// registers and stores it back when it ends (the sand step).
inline uint16_t random_next_in(RandomStateRecord& state) {
  // Each stage feeds on the value the stage before it has just stored.
  const uint16_t a = static_cast<uint16_t>(state.s0 + 0xA137);
  const uint16_t u = static_cast<uint16_t>(a << 2 | a >> 14);
  state.s0 = u;
  const uint16_t b = static_cast<uint16_t>(state.s1 + 0x63F7 + u);
  const uint16_t v = static_cast<uint16_t>(b >> 1 | b << 15);
  state.s1 = v;
  const uint16_t w = static_cast<uint16_t>(state.s2 + 0x784A - v);
  state.s2 = w;
  return static_cast<uint16_t>((u ^ w) + v);
}

// Rejecting 640..1023 keeps the columns equally likely.
inline uint16_t random_column_in(RandomStateRecord& state) {
  constexpr uint16_t kColumnBits = 0x03FF;
  for (;;) {
    const uint16_t column = random_next_in(state) & kColumnBits;
    if (column < kScreenWidth) return column;
  }
}

// The lowest non-zero 2-bit group of a non-zero value; a zero is drawn again.
inline uint8_t random_direction_in(RandomStateRecord& state) {
  uint16_t value;
  do value = random_next_in(state);
  while (value == 0);
  while ((value & 3) == 0) value = static_cast<uint16_t>(value >> 2);
  return static_cast<uint8_t>(value & 3);
}
