// The sand step of effects/sand.cpp on two plain byte arrays, plane 3 and
// the collision map, with no machine between: the yardstick for what the
// emulated VGA and work segment cost the real step. Only the memory access
// differs: the same tests in the same order, a pool record and arrays at
// fixed addresses like the intro's own, its row table, and the chances from
// its own generator.
#pragma once

#include <array>
#include <cstdint>

#include "effects/sand.h"

namespace plain_sand {

extern std::array<uint8_t, 65536> plane3;
extern std::array<uint8_t, 65536> map;
extern GrainPoolRecord pool;

void step();

}  // namespace plain_sand
