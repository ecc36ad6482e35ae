// Timer channel 0 of the 8253/8254, and the input clock of its counters.
#pragma once

#include <cstdint>

namespace emulated {

constexpr uint32_t kPitHz = 1193182;

class Pit {
 public:
  void control(uint8_t value);
  // A write to port 0x40 at machine time `now`; a complete count starts a
  // new period from that moment.
  void count(uint8_t value, uint64_t now);

  uint32_t period() const { return divisor_ == 0 ? 65536u : divisor_; }
  uint16_t divisor() const { return divisor_; }
  uint8_t mode_control() const { return control_; }

  // When channel 0's output next raises IRQ 0, in machine time.
  uint64_t next_tick() const { return next_tick_; }
  // The tick at next_tick() has been raised: the next one is a period later.
  void tick_raised() { next_tick_ += period(); }
  // When the current count was loaded: its first tick is one period later.
  uint64_t count_loaded_at() const { return count_loaded_at_; }

 private:
  uint64_t next_tick_ = 65536;
  uint64_t count_loaded_at_ = 0;
  uint8_t control_ = 0x36;
  uint16_t divisor_ = 0;
  uint8_t low_byte_ = 0;
  bool high_byte_next_ = false;
};

}  // namespace emulated
