// sand_step on small scenes: the first steps from the stored random state,
// the pool's counters, and single grains against piles, layers, the screen
// edges and the floor. Expected pixels are worked out by hand from the
// order of the step's tests.
#include <gtest/gtest.h>

#include <vector>

#include "effects/random.h"
#include "effects/sand.h"
#include "pc/ports.h"
#include "screen/collision_map.h"
#include "pc/emulated/binding.h"
#include "support/intro_run.h"
#include "support/sand_invariants.h"
#include "support/sand_scene.h"

namespace {

using namespace testing_support;

::testing::AssertionResult grain_is(const SandGrain& grain, int x, int y, int speed) {
  const PixelCursor at = pixel_at(x, y);
  if (grain.offset == at.offset && grain.mask == at.mask && grain.speed == speed && grain.drawn == at.mask)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "grain at offset " << grain.offset << ", mask " << int{grain.mask}
                                       << ", speed " << int{grain.speed} << ", drawn " << int{grain.drawn}
                                       << "; wanted (" << x << ", " << y << ") = offset " << at.offset << ", mask "
                                       << int{at.mask} << ", speed " << speed;
}

// A grain that is falling and on the screen, as a step leaves it.
void put_falling(int slot, int x, int y, int speed) {
  place_sand(x, y);
  const PixelCursor at = pixel_at(x, y);
  GrainPool.grains[slot] = {at.offset, at.mask, static_cast<uint8_t>(speed), at.mask};
}

int map_pixels(const emulated::Machine& machine) {
  int count = 0;
  for (uint32_t offset = 0; offset < kScreenBytes; ++offset) count += __builtin_popcount(machine.work[offset]);
  return count;
}

bool same_slot(const SandGrain& a, const SandGrain& b) {
  return a.offset == b.offset && a.mask == b.mask && a.speed == b.speed && a.drawn == b.drawn;
}

TEST(SandStep, FirstTwoStepsFromTheStoredState) {
  auto machine = quiet_machine();
  run_as_routine(*machine, [&machine] {
    prepare_empty_screen();
    sand_step();
    // Column 0xF800 & 1023 = 0, speed ((0x652F & 3) + 1) * 2 = 8, direction 2 from 0xC66E.
    EXPECT_EQ(GrainPool.active, 1);
    EXPECT_EQ(GrainPool.spawned, 1);
    EXPECT_TRUE(grain_is(GrainPool.grains[0], 0, 4, 8));
    EXPECT_TRUE(map_taken_at(*machine, 0, 4));
    EXPECT_TRUE(plane_set_at(*machine, 3, 0, 4));
    EXPECT_EQ(map_pixels(*machine), 1);
    EXPECT_EQ(plane3_pixels(*machine), 1);

    sand_step();
    // Slot 0 falls to (0, 8) and steps left (0x0FB5 gives 1) off the edge to
    // (639, 7). Slot 1: 0xC8F4 gives column 244, 0xC381 speed 4, 0x4971
    // direction 1: from (244, 2) to (243, 2).
    EXPECT_EQ(GrainPool.active, 2);
    EXPECT_EQ(GrainPool.spawned, 1);
    EXPECT_TRUE(grain_is(GrainPool.grains[0], 639, 7, 8));
    EXPECT_TRUE(grain_is(GrainPool.grains[1], 243, 2, 4));
    EXPECT_FALSE(map_taken_at(*machine, 0, 4));
    EXPECT_FALSE(plane_set_at(*machine, 3, 0, 4));
    EXPECT_TRUE(plane_set_at(*machine, 3, 639, 7));
    EXPECT_TRUE(plane_set_at(*machine, 3, 243, 2));
    EXPECT_EQ(map_pixels(*machine), 2);
    EXPECT_EQ(plane3_pixels(*machine), 2);
    // Seven values drawn: three in the first step, four in the second.
    EXPECT_EQ(RandomState.s0, 0x27AB);
    EXPECT_EQ(RandomState.s1, 0x4459);
    EXPECT_EQ(RandomState.s2, 0x22B3);
    EXPECT_TRUE(sand_invariants_hold(*machine, GrainPool));
  });
  // The sand draws in plane 3 only.
  for (int p = 0; p < 3; ++p)
    for (uint32_t offset = 0; offset < 0x10000; ++offset) ASSERT_EQ(machine->vga.planes[p][offset], 0);
}

TEST(SandStep, OneSlotJoinsEachStepUpTo2000AndNoMoreThanTenStart) {
  auto machine = quiet_machine();
  machine->log().ports = false;
  std::vector<int> active, spawned;
  run_as_routine(*machine, [&] {
    prepare_empty_screen();
    for (int step = 1; step <= 2100; ++step) {
      sand_step();
      active.push_back(GrainPool.active);
      spawned.push_back(GrainPool.spawned);
      if (step % 100 == 0) {
        EXPECT_TRUE(sand_invariants_hold(*machine, GrainPool)) << "after step " << step;
      }
    }
  });
  for (int step = 1; step <= 2100; ++step) {
    ASSERT_EQ(active[step - 1], step < 2000 ? step : 2000) << "step " << step;
    ASSERT_LE(spawned[step - 1], 10) << "step " << step;
  }
  // Once the early grains start resting, free slots fill ten a step.
  EXPECT_EQ(spawned.back(), 10);
}

TEST(SandStep, FreeSlotsAfterTheTenthStartKeepEverythingAndARestedPixelStays) {
  auto machine = quiet_machine();
  run_as_routine(*machine, [&machine] {
    prepare_empty_screen();
    // Slot 15 held a grain that came to rest at (101, 300); slot 12 one that
    // vanished.
    place_sand(101, 300);
    const PixelCursor rested = pixel_at(101, 300);
    GrainPool.grains[15] = {rested.offset, rested.mask, 0, rested.mask};
    GrainPool.grains[12] = {5, 0x04, 0, 0};
    GrainPool.active = 19;
    const GrainPoolRecord before = GrainPool;

    sand_step();
    EXPECT_EQ(GrainPool.active, 20);
    EXPECT_EQ(GrainPool.spawned, 10);
    for (int slot = 0; slot < 10; ++slot) EXPECT_NE(GrainPool.grains[slot].speed, 0) << slot;
    for (int slot = 10; slot < 20; ++slot) EXPECT_TRUE(same_slot(GrainPool.grains[slot], before.grains[slot])) << slot;

    // Now the first ten fall on and slots 10 to 19 start; slot 20 is left.
    sand_step();
    EXPECT_EQ(GrainPool.spawned, 10);
    for (int slot = 0; slot < 20; ++slot) EXPECT_NE(GrainPool.grains[slot].speed, 0) << slot;
    EXPECT_TRUE(same_slot(GrainPool.grains[20], before.grains[20]));
    EXPECT_TRUE(map_taken_at(*machine, 101, 300));
    EXPECT_TRUE(plane_set_at(*machine, 3, 101, 300));
    EXPECT_EQ(plane3_pixels(*machine), 21);
    EXPECT_TRUE(sand_invariants_hold(*machine, GrainPool));
  });
}

TEST(SandStep, ColumnFullToTheTopEdgeMakesTheGrainVanishAndFreesItsSlot) {
  auto machine = quiet_machine();
  run_as_routine(*machine, [&machine] {
    prepare_empty_screen();
    for (int y = 0; y < 480; ++y) place_sand(0, y);
    // Slot 0 last held the grain that rests at the foot of the column; the
    // new grain starts at (0, 0), which that grain's mask must not erase.
    const PixelCursor rested = pixel_at(0, 479);
    GrainPool.grains[0] = {rested.offset, rested.mask, 0, rested.mask};
    // Slot 0 starts in column 0 with speed 8 and direction 2: S = F = (0, 4),
    // and the pixel below are taken, and the climb finds nothing up to row 0.
    sand_step();
    EXPECT_EQ(GrainPool.spawned, 1);
    EXPECT_EQ(GrainPool.grains[0].speed, 0);
    EXPECT_EQ(GrainPool.grains[0].drawn, 0);
    EXPECT_EQ(plane3_pixels(*machine), 480);
    EXPECT_EQ(map_pixels(*machine), 480);

    // In the next step the slot starts again: the draws that slot 1 uses on
    // an empty screen go to slot 0 here.
    sand_step();
    EXPECT_TRUE(grain_is(GrainPool.grains[0], 243, 2, 4));
    EXPECT_TRUE(sand_invariants_hold(*machine, GrainPool));
  });
}

TEST(SandStep, SetsTheWritePathEachStepAndLeavesTheTextPlanesAlone) {
  auto machine = quiet_machine();
  std::vector<emulated::PortAccess> step_ports;
  run_as_routine(*machine, [&] {
    prepare_empty_screen();
    // Text in planes 0-2 on the rows the sand falls through.
    for (int p = 0; p < 3; ++p)
      for (uint32_t offset = 0; offset < 40 * 80; ++offset) machine->vga.planes[p][offset] = static_cast<uint8_t>(0x5A + p);
    // The write path as the typewriter might leave it: write mode 2 with
    // bit 6 set, all planes, a partial bit mask, plane 0 for reads.
    pc::out8(0x3CE, 5);
    pc::out8(0x3CF, 0x42);
    pc::out8(0x3C4, 2);
    pc::out8(0x3C5, 0x0F);
    pc::out8(0x3CE, 8);
    pc::out8(0x3CF, 0x0C);
    pc::out8(0x3CE, 4);
    pc::out8(0x3CF, 0x00);
    machine->log().port_log.clear();
    sand_step();
    step_ports = machine->log().port_log;
    for (int step = 0; step < 30; ++step) sand_step();
  });
  const std::vector<std::tuple<uint16_t, uint8_t, bool>> want = {
      {0x3CE, 4, true},    {0x3CF, 3, true},     // Read Map Select: plane 3
      {0x3CE, 5, true},    {0x3CF, 0x42, false}, // Graphics Mode read back...
      {0x3CF, 0x40, true},                       // ...write mode 0, bit 6 kept
      {0x3CE, 8, true},    {0x3CF, 0xFF, true},  // Bit Mask
      {0x3C4, 2, true},    {0x3C5, 0x08, true},  // Map Mask: plane 3
  };
  ASSERT_EQ(step_ports.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(step_ports[i].port, std::get<0>(want[i])) << i;
    EXPECT_EQ(step_ports[i].value, std::get<1>(want[i])) << i;
    EXPECT_EQ(step_ports[i].write, std::get<2>(want[i])) << i;
  }
  for (int p = 0; p < 3; ++p)
    for (uint32_t offset = 0; offset < 0x10000; ++offset)
      ASSERT_EQ(machine->vga.planes[p][offset], offset < 40 * 80 ? 0x5A + p : 0) << p << "/" << offset;
  EXPECT_EQ(plane3_pixels(*machine), 31);
  EXPECT_TRUE(sand_invariants_hold(*machine, GrainPool));
}

// One falling grain in slot 0 against a scene; the other slots stay free
// and start nothing, since slot 0 is the only one in play.
enum class Layer { kSand, kMapOnly, kPlane3Only };

struct Block {
  int x0, y0, x1, y1;
  Layer layer = Layer::kSand;
};

struct Scene {
  const char* name;
  int x, y, speed;
  std::vector<Block> blocks;
  int want_x, want_y, want_speed;
};

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

void build(const std::vector<Block>& blocks) {
  for (const Block& b : blocks)
    for (int y = b.y0; y <= b.y1; ++y)
      for (int x = b.x0; x <= b.x1; ++x) {
        if (b.layer == Layer::kSand) place_sand(x, y);
        if (b.layer == Layer::kMapOnly) place_invisible(x, y);
        if (b.layer == Layer::kPlane3Only) {
          const PixelCursor at = pixel_at(x, y);
          auto& plane3 = emulated::bound_machine().vga.planes[3];
          plane3[at.offset] = static_cast<uint8_t>(plane3[at.offset] | at.mask);
        }
      }
}

class SandScene : public ::testing::TestWithParam<Scene> {};

TEST_P(SandScene, OneStepPutsTheGrainWhereTheTestsLeadIt) {
  const Scene& scene = GetParam();
  auto machine = quiet_machine();
  Plane3Picture not_sand{};
  int plane3_before = 0;
  run_as_routine(*machine, [&] {
    prepare_empty_screen();
    build(scene.blocks);
    // Pixels on plane 3 alone are no sand; everything else must be mapped.
    for (const Block& b : scene.blocks)
      if (b.layer == Layer::kPlane3Only)
        for (int y = b.y0; y <= b.y1; ++y)
          for (int x = b.x0; x <= b.x1; ++x) not_sand[pixel_at(x, y).offset] |= pixel_at(x, y).mask;
    put_falling(0, scene.x, scene.y, scene.speed);
    plane3_before = plane3_pixels(*machine);
    sand_step();
  });
  EXPECT_EQ(GrainPool.spawned, 0);
  EXPECT_TRUE(grain_is(GrainPool.grains[0], scene.want_x, scene.want_y, scene.want_speed));
  EXPECT_TRUE(map_taken_at(*machine, scene.want_x, scene.want_y));
  EXPECT_TRUE(plane_set_at(*machine, 3, scene.want_x, scene.want_y));
  if (scene.want_x != scene.x || scene.want_y != scene.y) {
    EXPECT_FALSE(map_taken_at(*machine, scene.x, scene.y));
    EXPECT_FALSE(plane_set_at(*machine, 3, scene.x, scene.y));
  }
  // A grain over a plane-3-only pixel adds nothing to plane 3.
  const bool landed_on_plane3_only = plane3_before > 0 && [&] {
    for (const Block& b : scene.blocks)
      if (b.layer == Layer::kPlane3Only && scene.want_x >= b.x0 && scene.want_x <= b.x1 && scene.want_y >= b.y0 &&
          scene.want_y <= b.y1)
        return true;
    return false;
  }();
  EXPECT_EQ(plane3_pixels(*machine), plane3_before - (landed_on_plane3_only ? 1 : 0));
  // Nothing outside the map and the screen was touched.
  for (uint32_t offset = 38880; offset < 0x10000; ++offset) ASSERT_EQ(machine->work[offset], 0) << offset;
  EXPECT_TRUE(sand_invariants_hold(*machine, GrainPool, not_sand));
}

// Taken rows 201-203 under x = 90..110: a flat surface.
const std::vector<Block> kFlat = {{90, 201, 110, 203}};

INSTANTIATE_TEST_SUITE_P(
    Cases, SandScene,
    ::testing::Values(
        // F lies in the surface; S and the pixel below F are taken too; the
        // climb ends on the free pixel above F, whose sides have ground below.
        Scene{"rests on a flat surface at speed 2", 100, 200, 2, kFlat, 100, 200, 0},
        Scene{"rests on a flat surface at speed 4", 100, 199, 4, kFlat, 100, 200, 0},
        Scene{"rests on a flat surface at speed 6", 100, 198, 6, kFlat, 100, 200, 0},
        Scene{"rests on a flat surface at speed 8", 100, 197, 8, kFlat, 100, 200, 0},
        // F = (100, 204) in a pile whose top is (100, 202); P = (100, 201).
        Scene{"slides left off a pile edge, though right is free too", 100, 200, 8,
              {{99, 203, 99, 206}, {100, 202, 100, 206}, {101, 203, 101, 206}}, 99, 201, 8},
        Scene{"slides right when left has ground below it", 100, 200, 8,
              {{99, 202, 99, 206}, {100, 202, 100, 206}, {101, 203, 101, 206}}, 101, 201, 8},
        Scene{"rests on a pile top with ground on both sides", 100, 200, 8, {{99, 202, 101, 206}}, 100, 201, 0},
        // S and F taken, the pixel below F free.
        Scene{"falls through a single taken pixel", 100, 200, 2, {{99, 201, 101, 201}}, 100, 202, 2},
        Scene{"passes a layer as deep as its fall when F is its lowest row", 100, 200, 8, {{95, 201, 105, 204}},
              100, 205, 8},
        Scene{"jumps a layer thinner than its fall to a free F", 100, 200, 8,
              {{95, 201, 105, 203}, {99, 204, 99, 204}, {101, 204, 101, 204}}, 100, 204, 8},
        // S left of (0, 204) is (639, 203); L of P = (0, 201) is (639, 200).
        Scene{"at x = 0 slides left onto the end of the row above", 0, 200, 8,
              {{0, 202, 0, 206}, {639, 203, 639, 203}, {1, 204, 1, 204}}, 639, 200, 8},
        // S right of (639, 204) is (0, 205); R of P = (639, 201) is (0, 202).
        Scene{"at x = 639 slides right onto the start of the row below", 639, 200, 8,
              {{639, 202, 639, 206}, {638, 202, 638, 204}, {0, 205, 0, 205}}, 0, 202, 8},
        // The climb ends at P = (0, 0); its left neighbour lies before the map
        // and counts as taken, so R = (1, 0) is tried.
        Scene{"at (0, 0) treats the pixel before the map as taken", 0, 0, 4,
              {{0, 1, 0, 10}, {639, 1, 639, 1}, {1, 2, 1, 2}}, 1, 0, 4},
        // From row 479 every speed falls into the floor.
        Scene{"is held by the floor at speed 2", 320, 479, 2, {}, 320, 479, 0},
        Scene{"is held by the floor at speed 4", 320, 479, 4, {}, 320, 479, 0},
        Scene{"is held by the floor at speed 6", 320, 479, 6, {}, 320, 479, 0},
        Scene{"is held by the floor at speed 8", 320, 479, 8, {}, 320, 479, 0},
        Scene{"is held by the floor at x = 639, speed 2", 639, 479, 2, {}, 639, 479, 0},
        Scene{"is held by the floor at x = 639, speed 8", 639, 479, 8, {}, 639, 479, 0},
        // At x = 0, P = (0, 479) has L = (639, 478) with (639, 479) free below it.
        Scene{"is held by the floor at x = 0 and slides onto row 478, speed 4", 0, 479, 4, {}, 639, 478, 4},
        Scene{"is held by the floor at x = 0 and slides onto row 478, speed 8", 0, 479, 8, {}, 639, 478, 8},
        Scene{"lands on the floor from row 476", 320, 476, 8, {}, 320, 479, 0},
        // Decisions read the map only.
        Scene{"rests on a surface that is only in the map", 100, 200, 2, {{90, 201, 110, 203, Layer::kMapOnly}},
              100, 200, 0},
        Scene{"falls onto a pixel set in plane 3 but free in the map", 100, 200, 2,
              {{99, 201, 99, 201}, {101, 201, 101, 201}, {100, 201, 100, 201, Layer::kPlane3Only}}, 100, 201, 2}));

TEST(SandStep, AGrainFallsPastOneBelowItThatHasNotMovedYet) {
  auto machine = quiet_machine();
  run_as_routine(*machine, [&machine] {
    prepare_empty_screen();
    // Slot 0 at (100, 200) over slot 1 at (100, 201), both at speed 2, in a
    // shaft two rows deep. Slot 0 finds its F taken by slot 1 and the pixel
    // below free; then slot 1 finds its F taken by slot 0.
    for (int y = 201; y <= 202; ++y) {
      place_sand(99, y);
      place_sand(101, y);
    }
    put_falling(0, 100, 200, 2);
    put_falling(1, 100, 201, 2);
    GrainPool.active = 1;
    sand_step();
    EXPECT_TRUE(grain_is(GrainPool.grains[0], 100, 202, 2));
    EXPECT_TRUE(grain_is(GrainPool.grains[1], 100, 203, 2));
    EXPECT_FALSE(map_taken_at(*machine, 100, 200));
    EXPECT_FALSE(map_taken_at(*machine, 100, 201));
    EXPECT_TRUE(sand_invariants_hold(*machine, GrainPool));
  });
}

}  // namespace
