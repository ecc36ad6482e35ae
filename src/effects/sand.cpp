#include "effects/sand.h"

#include "effects/random.h"
#include "pc/memory.h"
#include "pc/program_variable.h"
#include "screen/collision_map.h"
#include "screen/pixel_cursor.h"
#include "screen/row_table.h"
#include "screen/vga_write_path.h"

PROGRAM_VARIABLE GrainPoolRecord GrainPool = {};

namespace {

constexpr uint16_t kMaxStartsPerStep = 10;
constexpr uint8_t kSandPlaneIndex = 3;
constexpr uint16_t kCollisionMapBytes = kCollisionMapRows * kBytesPerRow;

// The one cursor that can leave the map is the left neighbour of (0, 0), at
// offset 0xFFFF; it counts as taken, so nothing outside the map is read.
bool is_free(PixelCursor pixel) {
  if (pixel.offset >= kCollisionMapBytes) return false;
  return !map_taken(pixel.offset, pixel.mask);
}

PixelCursor row_below(PixelCursor pixel) {
  return {static_cast<uint16_t>(pixel.offset + kBytesPerRow), pixel.mask};
}

// Plane 3 is the only plane enabled and the one that reads return, so an
// OR or AND of the byte in place touches no other plane.
void draw(SandGrain& grain, PixelCursor pixel) {
  pc::video_write(pixel.offset, static_cast<uint8_t>(pc::video_read(pixel.offset) | pixel.mask));
  map_set(pixel.offset, pixel.mask);
  grain.offset = pixel.offset;
  grain.mask = pixel.mask;
  grain.drawn = pixel.mask;
}

void erase(const SandGrain& grain) {
  pc::video_write(grain.offset, static_cast<uint8_t>(pc::video_read(grain.offset) & ~grain.mask));
  map_clear(grain.offset, grain.mask);
}

void start_grain(SandGrain& grain) {
  const uint16_t x = random_column();
  grain.offset = static_cast<uint16_t>(x / 8);
  grain.mask = static_cast<uint8_t>(0x80 >> (x % 8));
  grain.speed = static_cast<uint8_t>(((random_next() & 3) + 1) * 2);
  grain.drawn = 0;
  ++GrainPool.spawned;
}

// A grain that cannot go straight on: climb its column to the first free
// pixel, then try to slide off it, left before right, or rest there.
void settle(SandGrain& grain, PixelCursor fall) {
  PixelCursor perch = fall;
  while (!is_free(perch)) {
    if (perch.offset < kBytesPerRow) {
      grain.speed = 0;  // the column is full to the top edge: the grain vanishes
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
    // A slot past the step's starts keeps everything, a rested grain too.
    if (GrainPool.spawned == kMaxStartsPerStep) return;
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

// The typewriter changes the write path between two steps, so the sand sets
// it again each time before touching plane 3.
void sand_step() {
  set_read_map(kSandPlaneIndex);
  set_write_mode(0);
  set_bit_mask(0xFF);
  set_map_mask(kSandPlane);

  GrainPool.spawned = 0;
  if (GrainPool.active < kGrainSlots) ++GrainPool.active;
  GrainPool.to_visit = GrainPool.active;
  SandGrain* grain = GrainPool.grains;
  while (GrainPool.to_visit != 0) {
    visit(*grain);
    ++grain;
    --GrainPool.to_visit;
  }
}
