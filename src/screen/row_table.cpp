#include "screen/row_table.h"

#include "pc/program_variable.h"

PROGRAM_VARIABLE uint16_t RowOffsetTable[kScreenRows] = {};

void build_row_offset_table() {
  uint16_t offset = 0;
  for (uint16_t& entry : RowOffsetTable) {
    entry = offset;
    offset = static_cast<uint16_t>(offset + kBytesPerRow);
  }
}
