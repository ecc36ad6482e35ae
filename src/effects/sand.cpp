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

using pc::VideoWorkRun;

// The grain loop is the intro's hot path (2000 visits a frame, one tick's
// worth on a 386): the counters and the random state stay in locals for the
// whole step, a slot is read once and written once per visit, and every
// access to plane 3 and the map is one instruction of a VideoWorkRun.

// Every pixel a visit tests lies inside the map: a fall pixel lies on rows
// 1 to 483, its side steps and the pixels below at most on row 484, in the
// floor, and a perch on the screen. The one exception is below.
bool is_free(VideoWorkRun& run, PixelCursor pixel) { return !run.work_test(pixel.offset, pixel.mask); }

// The one cursor that can leave the map is the left neighbour of a perch
// at (0, 0), at offset 0xFFFF; it counts as taken, so nothing outside the
// map is read.
bool is_free_left(VideoWorkRun& run, PixelCursor pixel) {
  return pixel.offset < kCollisionMapBytes && is_free(run, pixel);
}

PixelCursor row_below(PixelCursor pixel) {
  return {static_cast<uint16_t>(pixel.offset + kBytesPerRow), pixel.mask};
}

// Plane 3 is the only plane enabled and the one that reads return, so an
// OR or AND of the byte in place touches no other plane.
void set_pixel(VideoWorkRun& run, PixelCursor pixel) {
  run.video_or(pixel.offset, pixel.mask);
  run.work_or(pixel.offset, pixel.mask);
}

void clear_pixel(VideoWorkRun& run, PixelCursor pixel) {
  const uint8_t keep = static_cast<uint8_t>(~pixel.mask);
  run.video_and(pixel.offset, keep);
  run.work_and(pixel.offset, keep);
}

// A grain that cannot go straight on: climb its column to the first free
// pixel, then try to slide off it, left before right, or rest there. False
// when the column is full to the top edge: the grain vanishes.
bool settle(VideoWorkRun& run, PixelCursor fall, PixelCursor& to, SandGrain& grain) {
  PixelCursor perch = fall;
  while (!is_free(run, perch)) {
    if (perch.offset < kBytesPerRow) return false;
    perch.offset = static_cast<uint16_t>(perch.offset - kBytesPerRow);
  }
  PixelCursor left = perch;
  step_left(left);
  if (is_free_left(run, left) && is_free(run, row_below(left))) {
    to = left;
    return true;
  }
  PixelCursor right = perch;
  step_right(right);
  if (is_free(run, right) && is_free(run, row_below(right))) {
    to = right;
    return true;
  }
  grain.speed = 0;
  to = perch;
  return true;
}

}  // namespace

// The typewriter changes the write path between two steps, so the sand sets
// it again each time before touching plane 3.
void sand_step() {
  set_read_map(kSandPlaneIndex);
  set_write_mode(0);
  set_bit_mask(0xFF);
  set_map_mask(kSandPlane);

  if (GrainPool.active < kGrainSlots) ++GrainPool.active;
  GrainPool.to_visit = GrainPool.active;
  uint16_t spawned = 0;
  RandomStateRecord random = RandomState;
  VideoWorkRun run;
  SandGrain* const end = GrainPool.grains + GrainPool.active;
  for (SandGrain* grain = GrainPool.grains; grain != end; ++grain) {
    uint8_t speed = grain->speed;
    PixelCursor pixel;
    if (speed == 0) {
      // A slot past the step's starts keeps everything, a rested grain too.
      if (spawned == kMaxStartsPerStep) continue;
      // A new grain on row 0, not on the screen yet: nothing to erase.
      ++spawned;
      const uint16_t x = random_column_in(random);
      pixel = {static_cast<uint16_t>(x / 8), static_cast<uint8_t>(0x80 >> (x % 8))};
      speed = static_cast<uint8_t>(((random_next_in(random) & 3) + 1) * 2);
      grain->offset = pixel.offset;
      grain->mask = pixel.mask;
      grain->speed = speed;
    } else {
      pixel = {grain->offset, grain->mask};
      if (grain->drawn != 0) clear_pixel(run, pixel);
    }

    const PixelCursor fall = {static_cast<uint16_t>(pixel.offset + RowOffsetTable[speed / 2]), pixel.mask};
    PixelCursor side = fall;
    step_horizontal(side, static_cast<int8_t>(random_direction_in(random) - 2));

    PixelCursor to;
    if (is_free(run, side))
      to = side;
    else if (is_free(run, fall))
      to = fall;
    else if (is_free(run, row_below(fall)))
      to = row_below(fall);
    else if (!settle(run, fall, to, *grain)) {
      grain->speed = 0;
      grain->drawn = 0;
      continue;
    }
    set_pixel(run, to);
    grain->offset = to.offset;
    grain->mask = to.mask;
    grain->drawn = to.mask;
  }
  RandomState = random;
  GrainPool.spawned = spawned;
  GrainPool.to_visit = 0;
}
