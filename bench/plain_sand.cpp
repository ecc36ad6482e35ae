/*
 * Runs one step of falling sand on two plain arrays, one with the pixels shown and one with the
 * pixels taken. step() walks the active slots of the pool: a resting slot starts a new grain in
 * the top row, and a moving grain is erased, tried at a few places lower down and drawn again.
 * settle() handles a grain whose tries are all blocked. Both arrays change together in set_pixel
 * and clear_pixel, and the generator's state is carried over from step to step.
 */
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

bool is_free(PixelCursor pixel) { return (map[pixel.offset] & pixel.mask) == 0; }

// An offset outside the collision map counts as taken, such as the 65535 that a 16-bit offset
// wraps to one byte before 0.
bool is_free_left(PixelCursor pixel) { return pixel.offset < kCollisionMapBytes && is_free(pixel); }

PixelCursor row_below(PixelCursor pixel) {
  return {static_cast<uint16_t>(pixel.offset + kBytesPerRow), pixel.mask};
}

void set_pixel(PixelCursor pixel) {
  plane3[pixel.offset] |= pixel.mask;
  map[pixel.offset] |= pixel.mask;
}

void clear_pixel(PixelCursor pixel) {
  const uint8_t keep = static_cast<uint8_t>(~pixel.mask);
  plane3[pixel.offset] &= keep;
  map[pixel.offset] &= keep;
}

// Climbs from the blocked pixel to the first free one above it, then looks for a slope, left
// before right. A grain that finds one keeps its speed; otherwise it rests on the perch with speed
// 0.
bool settle(PixelCursor fall, PixelCursor& to, SandGrain& grain) {
  PixelCursor perch = fall;
  while (!is_free(perch)) {
    // A taken pixel in the top row means the column is full, and climbing on would wrap the
    // offset.
    if (perch.offset < kBytesPerRow) return false;
    perch.offset = static_cast<uint16_t>(perch.offset - kBytesPerRow);
  }
  PixelCursor left = perch;
  step_left(left);
  if (is_free_left(left) && is_free(row_below(left))) {
    to = left;
    return true;
  }
  PixelCursor right = perch;
  step_right(right);
  if (is_free(right) && is_free(row_below(right))) {
    to = right;
    return true;
  }
  grain.speed = 0;
  to = perch;
  return true;
}

}  // namespace

void step() {
  if (pool.active < kGrainSlots) ++pool.active;
  pool.to_visit = pool.active;
  uint16_t spawned = 0;
  RandomStateRecord random = RandomState;
  SandGrain* const end = pool.grains + pool.active;
  for (SandGrain* grain = pool.grains; grain != end; ++grain) {
    uint8_t speed = grain->speed;
    PixelCursor pixel;
    // The old pixel is not cleared here, so a settled grain stays on the screen while its slot
    // starts another.
    if (speed == 0) {
      if (spawned == kMaxStartsPerStep) continue;
      ++spawned;
      const uint16_t x = random_column_in(random);
      // Column 13, for example, is byte 1 with mask 0x04.
      pixel = {static_cast<uint16_t>(x / 8), static_cast<uint8_t>(0x80 >> (x % 8))};
      speed = static_cast<uint8_t>(((random_next_in(random) & 3) + 1) * 2);
      grain->offset = pixel.offset;
      grain->mask = pixel.mask;
      grain->speed = speed;
    } else {
      pixel = {grain->offset, grain->mask};
      if (grain->drawn != 0) clear_pixel(pixel);
    }

    const PixelCursor fall = {static_cast<uint16_t>(pixel.offset + RowOffsetTable[speed / 2]), pixel.mask};
    PixelCursor side = fall;
    step_horizontal(side, static_cast<int8_t>(random_direction_in(random) - 2));

    PixelCursor to;
    if (is_free(side))
      to = side;
    else if (is_free(fall))
      to = fall;
    else if (is_free(row_below(fall)))
      to = row_below(fall);
    else if (!settle(fall, to, *grain)) {
      grain->speed = 0;
      grain->drawn = 0;
      continue;
    }
    set_pixel(to);
    grain->offset = to.offset;
    grain->mask = to.mask;
    grain->drawn = to.mask;
  }
  RandomState = random;
  pool.spawned = spawned;
  pool.to_visit = 0;
}

}  // namespace plain_sand
