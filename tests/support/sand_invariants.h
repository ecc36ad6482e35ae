// What must hold between two sand steps, checked on the emulated machine's
// planes and collision map: a test can run it after any step.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "effects/sand.h"
#include "pc/emulated/machine.h"

namespace testing_support {

// Plane-3 pixels that are not sand (the logo, or a stand-in obstacle), as
// plane 3 held them before the first step.
using Plane3Picture = std::array<uint8_t, 65536>;

// Every slot with a non-zero speed is falling at a real speed, on a pixel
// of its own that is set in plane 3 and in the map, and has a non-zero
// drawn; the floor rows are all taken; plane 3 holds nothing below row 479;
// every plane-3 pixel that is not in `not_sand` is taken in the map.
::testing::AssertionResult sand_invariants_hold(const emulated::Machine& machine, const GrainPoolRecord& pool,
                                                const Plane3Picture& not_sand);
::testing::AssertionResult sand_invariants_hold(const emulated::Machine& machine, const GrainPoolRecord& pool);

}  // namespace testing_support
