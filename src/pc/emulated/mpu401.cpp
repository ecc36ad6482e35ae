#include "pc/emulated/mpu401.h"

namespace emulated {

namespace {
constexpr uint8_t kAcknowledge = 0xFE;
constexpr uint8_t kReset = 0xFF;
constexpr uint8_t kEnterUart = 0x3F;
}  // namespace

uint8_t Mpu401::read_status() const {
  if (!fitted_) return 0xFF;
  // Bit 6 clear: ready for a byte. Bit 7 clear: a byte waits to be read.
  return replies_.empty() ? 0x80 : 0x00;
}

uint8_t Mpu401::read_data() {
  if (!fitted_) return 0xFF;
  if (replies_.empty()) return kAcknowledge;
  const uint8_t value = replies_.front();
  replies_.pop_front();
  return value;
}

void Mpu401::write_command(uint8_t value) {
  if (!fitted_) return;
  if (value == kReset) {
    uart_mode_ = false;
    replies_.clear();
    replies_.push_back(kAcknowledge);
  } else if (!uart_mode_) {
    if (value == kEnterUart) uart_mode_ = true;
    replies_.push_back(kAcknowledge);
  }
}

bool Mpu401::write_data(uint8_t) { return fitted_ && uart_mode_; }

}  // namespace emulated
