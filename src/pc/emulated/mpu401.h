// A Roland MPU-401 at 0x330 (data) and 0x331 (status and command). When a
// MIDI target is attached it acknowledges commands with 0xFE and, in UART
// mode, passes every data byte on with its machine time. Without a target it
// is an empty bus: every read gives 0xFF, so the status shows no byte to read
// and no room to write.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace emulated {

struct MidiByte {
  uint64_t time;
  uint8_t value;
};

class Mpu401 {
 public:
  uint8_t read_status() const;
  uint8_t read_data();
  void write_command(uint8_t value);
  void write_data(uint8_t value, uint64_t now);

  bool present = false;
  bool uart_mode = false;
  bool record = false;
  std::vector<MidiByte> received;
  std::function<void(uint64_t time, uint8_t value)> listener;

 private:
  std::deque<uint8_t> replies_;
};

}  // namespace emulated
