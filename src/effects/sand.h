// Sand that rains from the top edge, falls at four speeds and piles up on
// the logo and on the floor below the last row.
#pragma once

#include <stdint.h>

constexpr uint16_t kGrainSlots = 2000;

struct SandGrain {
  uint16_t offset;  // the grain's pixel, as a PixelCursor
  uint8_t mask;
  uint8_t speed;  // 0: free slot; 2, 4, 6, 8: falls speed / 2 rows a step
  uint8_t drawn;  // non-zero while the falling grain is on the screen
};

struct GrainPoolRecord {
  uint16_t to_visit;
  uint16_t active;
  uint16_t spawned;
  SandGrain grains[kGrainSlots];
};

extern GrainPoolRecord GrainPool;

void sand_step();
