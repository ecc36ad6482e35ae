// The BIOS keyboard buffer: 16 words at 0040:001E, with the head and tail
// words at 0040:001A and 0040:001C. One slot always stays free, so it holds
// at most 15 keystrokes.
#pragma once

#include <array>
#include <cstdint>

namespace emulated {

constexpr uint8_t kScanEscape = 0x01;

class Keyboard {
 public:
  // Stores a keystroke as the BIOS's keyboard handler would. Shift, Ctrl,
  // Alt and the lock keys change only the BIOS's flags and store nothing.
  // Returns whether the keystroke entered the buffer.
  bool press(uint8_t scan_code, uint8_t character);
  static bool is_modifier(uint8_t scan_code);

  bool empty() const { return head == tail; }
  // Takes the oldest keystroke out of the buffer; 0 when there is none.
  uint16_t take();

  uint16_t head = kBufferStart;
  uint16_t tail = kBufferStart;

 private:
  static constexpr uint16_t kBufferStart = 0x1E;
  static constexpr uint16_t kBufferEnd = 0x3E;
  static uint16_t next(uint16_t place) {
    return place + 2 == kBufferEnd ? kBufferStart : static_cast<uint16_t>(place + 2);
  }
  std::array<uint16_t, 16> words_{};
};

}  // namespace emulated
