// The board's name at double size on rows 400-447, in all four planes and
// the collision map, with the upper outer corners of its shapes rounded.
#pragma once

void draw_logo();
void round_logo_corners();
