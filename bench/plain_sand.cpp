#include "plain_sand.h"

#include "effects/random.h"
#include "screen/collision_map.h"
#include "screen/pixel_cursor.h"
#include "screen/row_table.h"

namespace plain_sand {

std::array<uint8_t, 65536> plane3;
std::array<uint8_t, 65536> map;
GrainPoolRecord pool;

namespace {

constexpr uint16_t kMaxStartsPerStep = 10;
constexpr uint16_t kCollisionMapBytes = kCollisionMapRows * kBytesPerRow;

bool is_free(PixelCursor pixel) {
  if (pixel.offset >= kCollisionMapBytes) return false;
  return (map[pixel.offset] & pixel.mask) == 0;
}

PixelCursor row_below(PixelCursor pixel) {
  return {static_cast<uint16_t>(pixel.offset + kBytesPerRow), pixel.mask};
}

void draw(SandGrain& grain, PixelCursor pixel) {
  plane3[pixel.offset] |= pixel.mask;
  map[pixel.offset] |= pixel.mask;
  grain.offset = pixel.offset;
  grain.mask = pixel.mask;
  grain.drawn = pixel.mask;
}

void erase(const SandGrain& grain) {
  plane3[grain.offset] &= static_cast<uint8_t>(~grain.mask);
  map[grain.offset] &= static_cast<uint8_t>(~grain.mask);
}

void start_grain(SandGrain& grain) {
  const uint16_t x = random_column();
  grain.offset = static_cast<uint16_t>(x / 8);
  grain.mask = static_cast<uint8_t>(0x80 >> (x % 8));
  grain.speed = static_cast<uint8_t>(((random_next() & 3) + 1) * 2);
  grain.drawn = 0;
  ++pool.spawned;
}

void settle(SandGrain& grain, PixelCursor fall) {
  PixelCursor perch = fall;
  while (!is_free(perch)) {
    if (perch.offset < kBytesPerRow) {
      grain.speed = 0;
      return;
    }
    perch.offset = static_cast<uint16_t>(perch.offset - kBytesPerRow);
  }
  PixelCursor left = perch;
  step_left(left);
  if (is_free(left) && is_free(row_below(left))) {
    draw(grain, left);
    return;
  }
  PixelCursor right = perch;
  step_right(right);
  if (is_free(right) && is_free(row_below(right))) {
    draw(grain, right);
    return;
  }
  grain.speed = 0;
  draw(grain, perch);
}

void visit(SandGrain& grain) {
  if (grain.speed == 0) {
    if (pool.spawned == kMaxStartsPerStep) return;
    start_grain(grain);
  }
  if (grain.drawn != 0) erase(grain);
  grain.drawn = 0;

  const PixelCursor fall = {static_cast<uint16_t>(grain.offset + RowOffsetTable[grain.speed / 2]), grain.mask};
  PixelCursor side = fall;
  step_horizontal(side, static_cast<int8_t>(random_direction() - 2));

  if (is_free(side))
    draw(grain, side);
  else if (is_free(fall))
    draw(grain, fall);
  else if (is_free(row_below(fall)))
    draw(grain, row_below(fall));
  else
    settle(grain, fall);
}

}  // namespace

void step() {
  pool.spawned = 0;
  if (pool.active < kGrainSlots) ++pool.active;
  pool.to_visit = pool.active;
  SandGrain* grain = pool.grains;
  while (pool.to_visit != 0) {
    visit(*grain);
    ++grain;
    --pool.to_visit;
  }
}

}  // namespace plain_sand
