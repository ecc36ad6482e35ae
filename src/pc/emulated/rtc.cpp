/*
 * Turns the caller's time into the byte of the selected register, keeping no time of its own.
 */
#include "pc/emulated/rtc.h"

namespace emulated {

namespace {

// Tens go in the high nibble: 59 gives 0x59. Only 0 to 99 fits, so the year is split over two
// registers.
uint8_t bcd(int value) { return static_cast<uint8_t>((value / 10) << 4 | (value % 10)); }

}  // namespace

uint8_t Rtc::read(const ClockTime& t) const {
  switch (index_) {
    case 0x00: return bcd(t.seconds);
    case 0x02: return bcd(t.minutes);
    case 0x04: return bcd(t.hours);
    case 0x07: return bcd(t.day);
    case 0x08: return bcd(t.month);
    case 0x09: return bcd(t.year % 100);
    case 0x0A: return 0x26;  // no update in progress
    case 0x0B: return 0x02;  // BCD, 24-hour form
    case 0x0D: return 0x80;  // battery good
    case 0x32: return bcd(t.year / 100);
    default: return 0x00;
  }
}

}  // namespace emulated
