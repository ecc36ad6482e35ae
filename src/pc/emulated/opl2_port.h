// The OPL2's two ports at 0x388 (index, status) and 0x389 (data). The chip
// itself is the owner's synthesizer: the machine hands each data write on
// with its register and machine time (device_listener.h).
#pragma once

#include <cstdint>

namespace emulated {

struct OplWrite {
  uint64_t time;
  uint8_t reg;
  uint8_t value;
};

class Opl2Port {
 public:
  void write_index(uint8_t value) { index_ = value; }
  // The register a data write goes to.
  uint8_t index() const { return index_; }
  // A YM3812 with its timers stopped and no interrupt pending.
  uint8_t status() const { return 0x06; }

 private:
  uint8_t index_ = 0;
};

}  // namespace emulated
