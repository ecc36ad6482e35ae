// I/O port access: the VGA, the timer, the interrupt controller, the
// real-time clock and the two sound devices are all driven through ports.
#pragma once

#include <stdint.h>

namespace pc {

uint8_t in8(uint16_t port);
void out8(uint16_t port, uint8_t value);

}  // namespace pc
