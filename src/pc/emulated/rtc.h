// The MC146818 real-time clock: date and time registers in BCD, 24-hour
// form. The time itself comes from the machine's owner at each read.
#pragma once

#include <cstdint>

namespace emulated {

struct ClockTime {
  int year;  // full year, e.g. 1995
  int month, day, hours, minutes, seconds;
};

class Rtc {
 public:
  void select(uint8_t value) { index_ = value & 0x7F; }
  // The selected register when the time is `now`.
  uint8_t read(const ClockTime& now) const;

 private:
  uint8_t index_ = 0;
};

}  // namespace emulated
