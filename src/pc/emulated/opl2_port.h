// The OPL2's two ports at 0x388 (index, status) and 0x389 (data). Each data
// write reaches the listener with its machine time, where a synthesizer or
// a capture file takes it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace emulated {

struct OplWrite {
  uint64_t time;
  uint8_t reg;
  uint8_t value;
};

class Opl2Port {
 public:
  void write_index(uint8_t value) { index_ = value; }
  void write_data(uint8_t value, uint64_t now) {
    if (record) writes.push_back({now, index_, value});
    if (listener) listener(now, index_, value);
  }
  // A YM3812 with its timers stopped and no interrupt pending.
  uint8_t status() const { return 0x06; }

  bool record = false;
  std::vector<OplWrite> writes;
  std::function<void(uint64_t time, uint8_t reg, uint8_t value)> listener;

 private:
  uint8_t index_ = 0;
};

}  // namespace emulated
