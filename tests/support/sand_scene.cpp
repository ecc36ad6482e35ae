/*
 * Runs test code as a routine of an emulated machine, and sets or reads pixels in its collision
 * map and planes. The body is kept in a global for a plain function to call. Helpers without a
 * machine argument act on the bound machine, so they belong inside such a body; the others can be
 * used outside it.
 */
#include "support/sand_scene.h"

#include "screen/collision_map.h"
#include "screen/row_table.h"
#include "screen/video_clear.h"
#include "pc/emulated/binding.h"
#include "support/intro_run.h"

namespace testing_support {

namespace {

// The routine is a plain function, so the body waits for it here.
std::function<void()> g_body;

void run_body() { g_body(); }

emulated::Machine& current() { return emulated::bound_machine(); }

void set_pixel(std::array<uint8_t, 65536>& bytes, int x, int y) {
  const PixelCursor at = pixel_at(x, y);
  bytes[at.offset] = static_cast<uint8_t>(bytes[at.offset] | at.mask);
}

}  // namespace

// Calls must not be nested, since an inner one would replace and then empty the single g_body.
// Emptying it also lets go of what the body captured.
void run_as_routine(emulated::Machine& machine, std::function<void()> body) {
  g_body = std::move(body);
  run_routine(machine, run_body);
  g_body = {};
}

// Eight pixels share a byte, the leftmost in the top bit: x = 19 gives byte 2 of its row and mask
// 0x80 >> 3 = 0x10. Coordinates are not checked here.
PixelCursor pixel_at(int x, int y) {
  return {static_cast<uint16_t>(y * kBytesPerRow + x / 8), static_cast<uint8_t>(0x80 >> (x % 8))};
}

void prepare_empty_screen() {
  clear_work_segment();
  build_row_offset_table();
  clear_video_memory();
  // The floor lies in the work segment, so it has to be laid after that segment is cleared.
  lay_collision_floor();
}

void place_sand(int x, int y) {
  set_pixel(current().work, x, y);
  set_pixel(current().vga.planes[3], x, y);
}

void place_invisible(int x, int y) { set_pixel(current().work, x, y); }

bool map_taken_at(const emulated::Machine& machine, int x, int y) {
  const PixelCursor at = pixel_at(x, y);
  return (machine.work[at.offset] & at.mask) != 0;
}

bool plane_set_at(const emulated::Machine& machine, int plane, int x, int y) {
  const PixelCursor at = pixel_at(x, y);
  return (machine.vga.planes[plane][at.offset] & at.mask) != 0;
}

int plane3_pixels(const emulated::Machine& machine) {
  int count = 0;
  for (uint32_t offset = 0; offset < kScreenBytes; ++offset) count += __builtin_popcount(machine.vga.planes[3][offset]);
  return count;
}

void draw_stand_in_obstacle(emulated::Machine& machine) {
  constexpr int kBlocks = 12, kLeft = 56, kPitch = 48, kWidth = 36, kTop = 402, kBottom = 445;
  for (int block = 0; block < kBlocks; ++block) {
    // Left edges run 56, 104 and so on to 584, with 12 free columns between blocks.
    const int left = kLeft + block * kPitch;
    const bool arch = block % 3 == 1;
    for (int y = kTop; y <= kBottom; ++y)
      for (int x = left; x < left + kWidth; ++x) {
        // Hollows out blocks 1, 4, 7 and 10 from below. Block 1 starts at x = 104, so columns
        // 113-131 stay empty on rows 423-445.
        if (arch && y > kTop + 20 && x > left + 8 && x < left + kWidth - 8) continue;
        set_pixel(machine.work, x, y);
        for (auto& plane : machine.vga.planes) set_pixel(plane, x, y);
      }
  }
}

}  // namespace testing_support
