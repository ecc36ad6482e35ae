#include "pc/emulated/keyboard.h"

namespace emulated {

bool Keyboard::is_modifier(uint8_t scan_code) {
  switch (scan_code) {
    case 0x1D:  // Ctrl
    case 0x2A:  // left Shift
    case 0x36:  // right Shift
    case 0x38:  // Alt
    case 0x3A:  // Caps Lock
    case 0x45:  // Num Lock
    case 0x46:  // Scroll Lock
      return true;
    default:
      return false;
  }
}

bool Keyboard::press(uint8_t scan_code, uint8_t character) {
  if (is_modifier(scan_code)) return false;
  const uint16_t after = next(tail);
  if (after == head) return false;  // full: a real BIOS beeps
  words_[(tail - kBufferStart) / 2] = static_cast<uint16_t>(scan_code << 8 | character);
  tail = after;
  return true;
}

uint16_t Keyboard::take() {
  if (empty()) return 0;
  const uint16_t word = words_[(head - kBufferStart) / 2];
  head = next(head);
  return word;
}

}  // namespace emulated
