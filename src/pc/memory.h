// The two far memory areas the intro uses besides its own segment: the VGA
// plane window at segment 0xA000 and the work segment that holds the
// collision map. Every video access goes through the VGA's latches and
// write logic.
#pragma once

#include <stdint.h>

namespace pc {

uint8_t video_read(uint16_t offset);
void video_write(uint16_t offset, uint8_t value);
// One 16-bit store: the low byte at offset, the high byte at offset + 1.
void video_write_word(uint16_t offset, uint16_t value);

uint8_t work_read(uint16_t offset);
void work_write(uint16_t offset, uint8_t value);

}  // namespace pc
