// MS-DOS as the intro calls it (INT 21h): print, exit, the interrupt
// vectors, set time and set date. The host's clock never stopped, so a
// set-time or set-date request is only recorded.
#pragma once

#include <cstdint>

#include "pc/types.h"

namespace emulated {

class Machine;

class DosServices {
 public:
  explicit DosServices(Machine& machine) : machine_(machine) {}

  // Up to the first '$', to the owner's console in UTF-8.
  void print(const char* text);
  [[noreturn]] void exit(uint8_t code);
  pc::FarPointer get_vector(uint8_t number);
  void set_vector(uint8_t number, pc::FarPointer handler);
  void set_time(uint8_t hours, uint8_t minutes, uint8_t seconds, uint8_t hundredths);
  void set_date(uint16_t year, uint8_t month, uint8_t day);

 private:
  Machine& machine_;
};

}  // namespace emulated
