#include "screen/collision_map.h"

void clear_work_segment() {
  for (uint16_t offset = 0; offset < kWorkSegmentClearEnd; ++offset) pc::work_write(offset, 0);
}

void lay_collision_floor() {
  for (uint16_t i = 0; i < kFloorBytes; ++i) pc::work_write(static_cast<uint16_t>(kFloorOffset + i), 0xFF);
}
