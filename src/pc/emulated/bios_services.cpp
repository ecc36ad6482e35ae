/*
 * Answers the program's BIOS calls from the machine's own state, running the owner's hooks before
 * the state they concern is changed or read.
 */
#include "pc/emulated/bios_services.h"

#include <cstdio>

#include "pc/emulated/machine.h"

namespace emulated {

void BiosServices::set_video_mode(uint8_t mode) {
  char name[16];
  std::snprintf(name, sizeof name, "set mode %02X", mode);
  machine_.log().service(name);
  if (machine_.events().before_mode_set) machine_.events().before_mode_set(mode);
  video_mode_ = mode;
  if (mode == kVideoModeGraphics) machine_.vga.set_mode_11h();
}

uint8_t BiosServices::display_code() const { return machine_.setup().display_code; }

uint16_t BiosServices::read_key() {
  // Between two looks at the buffer idle() runs the owner's hook or the next tick.
  machine_.log().service("read key");
  while (machine_.keyboard.empty()) machine_.idle();
  return machine_.keyboard.take();
}

uint16_t BiosServices::keyboard_head() const { return machine_.keyboard.head; }

uint16_t BiosServices::keyboard_tail() {
  // A key that the hook stores is already seen by this look.
  if (machine_.events().keyboard_look) machine_.events().keyboard_look();
  return machine_.keyboard.tail;
}

void BiosServices::timer_interrupt() {
  ++time_of_day_ticks_;
  // End of interrupt: while the PIC is in service, further ticks only become pending.
  machine_.pic.command(0x20);
}

}  // namespace emulated
