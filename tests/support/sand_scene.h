// Small scenes for the sand: run a piece of test code as an intro routine on
// the emulated machine, and name pixels by their coordinates.
#pragma once

#include <cstdint>
#include <functional>

#include "pc/emulated/machine.h"
#include "screen/pixel_cursor.h"

namespace testing_support {

// Runs `body` on the machine as the program, so the intro's routines it
// calls reach that machine; the program's variables start from their
// load-time values.
void run_as_routine(emulated::Machine& machine, std::function<void()> body);

PixelCursor pixel_at(int x, int y);

// Inside a routine: what start-up prepares for the sand when no logo is
// there: the row table, the cleared work segment and screen, the floor.
void prepare_empty_screen();

// Inside a routine: a pixel taken in the map and set in plane 3, as a
// grain that came to rest leaves it.
void place_sand(int x, int y);
// Inside a routine: a pixel taken in the map only.
void place_invisible(int x, int y);

bool map_taken_at(const emulated::Machine& machine, int x, int y);
bool plane_set_at(const emulated::Machine& machine, int plane, int x, int y);
// Set pixels of rows 0-479 in plane 3.
int plane3_pixels(const emulated::Machine& machine);

// Something in the logo band for the sand to pile on when there is no logo:
// twelve blocks on rows 402-445, some with an arch underneath that no grain
// can reach, in the map and in all four planes (colour 15).
void draw_stand_in_obstacle(emulated::Machine& machine);

}  // namespace testing_support
