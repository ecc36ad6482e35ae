// The one source of chance in the picture: a small three-stage generator
// that starts from stored values, so every run draws the same sequence.
#pragma once

#include <stdint.h>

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
