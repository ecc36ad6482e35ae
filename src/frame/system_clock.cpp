#include "frame/system_clock.h"

#include <stdint.h>

#include "pc/dos.h"
#include "pc/ports.h"

namespace {

uint8_t read_rtc_bcd(uint8_t reg) {
  pc::out8(0x70, reg);
  const uint8_t value = pc::in8(0x71);
  return static_cast<uint8_t>((value >> 4) * 10 + (value & 0x0F));
}

}  // namespace

// The clock is taken to be in BCD and 24-hour form, as PCs keep it. The
// year register holds only the year of the century; DOS takes 1980 to 2099,
// so 80-99 are 19xx and 00-79 are 20xx.
void clock_restore() {
  const uint8_t seconds = read_rtc_bcd(0);
  const uint8_t minutes = read_rtc_bcd(2);
  const uint8_t hours = read_rtc_bcd(4);
  pc::dos_set_time(hours, minutes, seconds, 0);
  const uint8_t day = read_rtc_bcd(7);
  const uint8_t month = read_rtc_bcd(8);
  const uint8_t year = read_rtc_bcd(9);
  const uint16_t century = year < 80 ? 2000 : 1900;
  pc::dos_set_date(static_cast<uint16_t>(century + year), month, day);
}
