// A Roland MPU-401 at 0x330 (data) and 0x331 (status and command). When one
// is fitted it acknowledges commands with 0xFE and, in UART mode, passes
// every data byte on (the machine hands it to its owner with its time).
// Without one the ports are an empty bus: every read gives 0xFF, so the
// status shows no byte to read and no room to write.
#pragma once

#include <cstdint>
#include <deque>

namespace emulated {

struct MidiByte {
  uint64_t time;
  uint8_t value;
};

class Mpu401 {
 public:
  explicit Mpu401(bool fitted) : fitted_(fitted) {}

  uint8_t read_status() const;
  uint8_t read_data();
  void write_command(uint8_t value);
  // Whether the byte goes on to the MIDI device behind the interface.
  bool write_data(uint8_t value);

  bool fitted() const { return fitted_; }
  bool uart_mode() const { return uart_mode_; }

 private:
  bool fitted_;
  bool uart_mode_ = false;
  std::deque<uint8_t> replies_;
};

}  // namespace emulated
