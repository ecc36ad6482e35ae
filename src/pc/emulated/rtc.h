// The MC146818 real-time clock: date and time registers in BCD, 24-hour
// form, from the host's clock or from a time a test sets.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace emulated {

struct ClockTime {
  int year;  // full year, e.g. 1995
  int month, day, hours, minutes, seconds;
};

class Rtc {
 public:
  void select(uint8_t value) { index_ = value & 0x7F; }
  uint8_t read() const;

  // When set, the clock shows this time instead of the host's.
  std::optional<ClockTime> fixed;

 private:
  uint8_t index_ = 0;
};

}  // namespace emulated
