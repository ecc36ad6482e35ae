/*
 * Turns control and count bytes into channel 0's divisor and next tick time; the last control word
 * decides whether a count takes one byte or two.
 */
#include "pc/emulated/timer.h"

namespace emulated {

void Pit::control(uint8_t value) {
  if ((value >> 6) != 0) return;  // only channel 0 is modelled
  if (((value >> 4) & 3) == 0) return;  // counter latch command
  control_ = value;
  // Forgets a half-written count, so the next byte is a low byte again.
  high_byte_next_ = false;
}

void Pit::count(uint8_t value, uint64_t now) {
  const uint8_t access = (control_ >> 4) & 3;
  if (access == 3 && !high_byte_next_) {
    low_byte_ = value;
    high_byte_next_ = true;
    return;
  }
  if (access == 1) {
    divisor_ = value;
  } else if (access == 2) {
    divisor_ = static_cast<uint16_t>(value << 8);
  } else {
    divisor_ = static_cast<uint16_t>(value << 8 | low_byte_);
    high_byte_next_ = false;
  }
  count_loaded_at_ = now;
  next_tick_ = now + period();
}

}  // namespace emulated
