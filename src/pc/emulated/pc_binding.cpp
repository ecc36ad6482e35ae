// The pc/ interface on the emulated machine: every call goes to the bound
// machine.
#include "pc/bios.h"
#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/emulated/binding.h"
#include "pc/emulated/machine.h"
#include "pc/memory.h"
#include "pc/ports.h"

namespace pc {

namespace {
// Looked up afresh on each call, so nothing here holds on to a machine that is no longer bound.
emulated::Machine& m() { return emulated::bound_machine(); }
}  // namespace

uint8_t in8(uint16_t port) { return m().in8(port); }
void out8(uint16_t port, uint8_t value) { m().out8(port, value); }

uint8_t video_read(uint16_t offset) { return m().vga.read(offset); }
void video_write(uint16_t offset, uint8_t value) { m().vga.write(offset, value); }
// Sends the low byte first, then the high byte one offset up: 0x1234 at 0x0010 puts out 0x34, then
// 0x12 at 0x0011. Each passes through the VGA's write logic separately, with the same latches, as
// no read comes between.
void video_write_word(uint16_t offset, uint16_t value) {
  m().vga.write(offset, static_cast<uint8_t>(value));
  // The offset wraps at 64 KB, so a word at 0xFFFF puts its high byte at offset 0.
  m().vga.write(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
}

// Work memory is indexed directly, with no latches or write logic between.
uint8_t work_read(uint16_t offset) { return m().work[offset]; }
void work_write(uint16_t offset, uint8_t value) { m().work[offset] = value; }

void bios_set_video_mode(uint8_t mode) { m().bios().set_video_mode(mode); }
uint8_t bios_display_code() { return m().bios().display_code(); }
uint16_t bios_read_key() { return m().bios().read_key(); }
uint16_t bios_keyboard_head() { return m().bios().keyboard_head(); }
uint16_t bios_keyboard_tail() { return m().bios().keyboard_tail(); }

// DOS's print service ends the text at '$', not at a zero byte, so the text must contain one.
void dos_print(const char* text) { m().dos().print(text); }
void dos_exit(uint8_t code) { m().dos().exit(code); }
FarPointer dos_get_vector(uint8_t number) { return m().dos().get_vector(number); }
void dos_set_vector(uint8_t number, FarPointer handler) { m().dos().set_vector(number, handler); }
void dos_set_time(uint8_t hours, uint8_t minutes, uint8_t seconds, uint8_t hundredths) {
  m().dos().set_time(hours, minutes, seconds, hundredths);
}
void dos_set_date(uint16_t year, uint8_t month, uint8_t day) { m().dos().set_date(year, month, day); }

void interrupts_off() { m().interrupts_off(); }
void interrupts_on() { m().interrupts_on(); }
FarPointer interrupt_handler(void (*handler)()) { return m().interrupt_handler(handler); }
void idle() { m().idle(); }
uint16_t program_segment() { return m().setup().program_segment; }
// The native machine has no segments to move the stack between.
void move_stack_to_work_segment() { m().log().stack_moved = true; }

}  // namespace pc
