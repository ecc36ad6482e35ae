// The collision map at the start of the work segment: one bit per pixel,
// laid out like a plane. Rows 0-479 mirror the screen (a set bit is a taken
// pixel); rows 480-485 are the floor, always taken, deep enough that no grain
// test below the screen ever leaves it.
#pragma once

#include <stdint.h>

#include "pc/memory.h"
#include "screen/screen_geometry.h"

constexpr uint16_t kCollisionMapRows = 486;
constexpr uint16_t kFloorOffset = kScreenBytes;
constexpr uint16_t kFloorBytes = 6 * kBytesPerRow;
// The stack lives in the top 512 bytes of the work segment.
constexpr uint16_t kWorkSegmentClearEnd = 0xFE00;

inline bool map_taken(uint16_t offset, uint8_t mask) { return (pc::work_read(offset) & mask) != 0; }
inline void map_set(uint16_t offset, uint8_t mask) {
  pc::work_write(offset, static_cast<uint8_t>(pc::work_read(offset) | mask));
}
inline void map_clear(uint16_t offset, uint8_t mask) {
  pc::work_write(offset, static_cast<uint8_t>(pc::work_read(offset) & ~mask));
}

// Everything below the stack, so map rows 0-479 start clear.
void clear_work_segment();
void lay_collision_floor();
