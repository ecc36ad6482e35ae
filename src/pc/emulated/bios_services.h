// The PC BIOS as the intro calls it: INT 10h's mode set and display code,
// INT 16h's keystroke read, the keyboard buffer's head and tail words, and
// the BIOS's own handler of the timer interrupt.
#pragma once

#include <cstdint>

namespace emulated {

class Machine;

// The BIOS video modes the machine models.
constexpr uint8_t kVideoModeText = 0x03;      // 80 x 25 text
constexpr uint8_t kVideoModeGraphics = 0x11;  // 640 x 480, the VGA's planes

class BiosServices {
 public:
  explicit BiosServices(Machine& machine) : machine_(machine) {}

  void set_video_mode(uint8_t mode);
  uint8_t display_code() const;
  // Waits for a keystroke (time passes meanwhile) and takes it.
  uint16_t read_key();
  uint16_t keyboard_head() const;
  uint16_t keyboard_tail();
  // INT 08h when the BIOS's own handler has it: the time of day counts on.
  void timer_interrupt();

  uint8_t video_mode() const { return video_mode_; }
  uint32_t time_of_day_ticks() const { return time_of_day_ticks_; }

 private:
  Machine& machine_;
  uint8_t video_mode_ = kVideoModeText;
  uint32_t time_of_day_ticks_ = 0;
};

}  // namespace emulated
