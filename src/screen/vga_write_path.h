// The registers that steer writes into the VGA's planes. Each drawing
// routine sets what it needs on entry; nothing else is assumed.
#pragma once

#include <stdint.h>

constexpr uint8_t kAllPlanes = 0x0F;
constexpr uint8_t kTextPlanes = 0x07;  // planes 0-2
constexpr uint8_t kSandPlane = 0x08;   // plane 3

void set_map_mask(uint8_t planes);
void set_read_map(uint8_t plane);
// Graphics Mode: bits 1-0 become the write mode, the other bits stay.
void set_write_mode(uint8_t mode);
void set_bit_mask(uint8_t mask);
