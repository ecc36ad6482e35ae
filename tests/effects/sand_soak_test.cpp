// The sand over a whole run: start-up as the intro does it, then 40,000
// steps, about ten minutes at 50 steps a second, long enough for the screen
// to fill. Without the logo a stand-in obstacle takes its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "effects/sand.h"
#include "frame/start_up.h"
#include "screen/collision_map.h"
#include "support/intro_run.h"
#include "support/sand_invariants.h"
#include "support/sand_scene.h"

namespace {

using namespace testing_support;

constexpr int kSoakSteps = 40000;
constexpr int kCheckEvery = 1000;
constexpr int kSettledSteps = 500;

struct Frozen {
  std::array<std::array<uint8_t, 65536>, 4> planes;
  std::array<uint8_t, 65536> map;
};

Frozen freeze(const emulated::Machine& machine) { return {machine.vga.planes, machine.work}; }

bool map_empty_above_floor(const emulated::Machine& machine) {
  return std::all_of(machine.work.begin(), machine.work.begin() + kScreenBytes, [](uint8_t b) { return b == 0; });
}

TEST(SandSoak, FillsTheScreenKeepingItsInvariantsAndThenStandsStill) {
  auto machine = quiet_machine();
  machine->log().ports = false;
  bool stand_in = false;
  int last_step_with_a_falling_grain = 0;
  int free_top_pixels = -1;
  bool settled_starts_vanish = true;
  bool settled_picture_unchanged = false;
  run_as_routine(*machine, [&] {
    start_up();
    stand_in = map_empty_above_floor(*machine);
    if (stand_in) draw_stand_in_obstacle(*machine);
    Plane3Picture not_sand = machine->vga.planes[3];

    for (int step = 1; step <= kSoakSteps; ++step) {
      sand_step();
      const bool falling = std::any_of(std::begin(GrainPool.grains), std::end(GrainPool.grains),
                                       [](const SandGrain& g) { return g.speed != 0; });
      if (falling) last_step_with_a_falling_grain = step;
      if (step % kCheckEvery == 0) {
        ASSERT_TRUE(sand_invariants_hold(*machine, GrainPool, not_sand)) << "after step " << step;
      }
    }

    // A grain can only vanish at once if the top rows are taken: any free
    // pixel on rows 0-5 would catch some start.
    free_top_pixels = 0;
    for (int y = 0; y <= 5; ++y)
      for (int x = 0; x < 640; ++x) free_top_pixels += map_taken_at(*machine, x, y) ? 0 : 1;

    const Frozen before = freeze(*machine);
    for (int step = 0; step < kSettledSteps; ++step) {
      sand_step();
      // Ten grains start in every step and none is left falling.
      if (GrainPool.spawned != 10) settled_starts_vanish = false;
      for (const SandGrain& g : GrainPool.grains)
        if (g.speed != 0) settled_starts_vanish = false;
    }
    const Frozen after = freeze(*machine);
    settled_picture_unchanged = before.planes == after.planes && before.map == after.map;
    EXPECT_TRUE(sand_invariants_hold(*machine, GrainPool, not_sand));
  });
  RecordProperty("stand_in_obstacle", stand_in ? "yes" : "no");
  RecordProperty("last_step_with_a_falling_grain", last_step_with_a_falling_grain);
  EXPECT_LT(last_step_with_a_falling_grain, kSoakSteps) << "the screen was not full after " << kSoakSteps << " steps";
  EXPECT_EQ(free_top_pixels, 0);
  EXPECT_TRUE(settled_starts_vanish);
  EXPECT_TRUE(settled_picture_unchanged);
  std::printf("screen full after %d steps (%s)\n", last_step_with_a_falling_grain,
              stand_in ? "stand-in obstacle" : "logo");
}

}  // namespace
