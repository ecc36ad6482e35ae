// The 8259 interrupt controller as IRQ 0 sees it: one request in service
// until the handler's end-of-interrupt command.
#pragma once

#include <cstdint>

namespace emulated {

class Pic {
 public:
  void command(uint8_t value) {
    if (value == 0x20) {
      in_service = false;
      ++end_of_interrupts;
    }
  }
  bool in_service = false;
  uint64_t end_of_interrupts = 0;
};

}  // namespace emulated
