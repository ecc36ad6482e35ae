// Row number to byte offset, built once at start-up.
#pragma once

#include <stdint.h>

#include "screen/screen_geometry.h"

extern uint16_t RowOffsetTable[kScreenRows];

void build_row_offset_table();
