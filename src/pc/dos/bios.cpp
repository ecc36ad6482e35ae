// The BIOS services on a real PC.
#include "pc/bios.h"

#include "pc/dos/far_memory.h"
#include "pc/dos/test_build.h"

namespace pc {

namespace {
constexpr uint16_t kKeyboardHead = 0x1A;
constexpr uint16_t kKeyboardTail = 0x1C;
}  // namespace

// Some video BIOSes lose BP, SI and DI in a mode set; DS and ES are kept
// for the same reason.
void bios_set_video_mode(uint8_t mode) {
  uint16_t ax = mode;  // AH 00h: set mode
  asm volatile(
      "pushw %%ds\n\tpushw %%es\n\tpushl %%ebp\n\t"
      "int $0x10\n\t"
      "popl %%ebp\n\tpopw %%es\n\tpopw %%ds"
      : "+a"(ax)
      :
      : "ebx", "ecx", "edx", "esi", "edi", "cc", "memory");
}

// BL is cleared first: a BIOS without function 1Ah leaves it alone.
uint8_t bios_display_code() {
  uint16_t ax = 0x1A00;
  uint16_t bx = 0;
  asm volatile(
      "pushw %%ds\n\tpushw %%es\n\tpushl %%ebp\n\t"
      "int $0x10\n\t"
      "popl %%ebp\n\tpopw %%es\n\tpopw %%ds"
      : "+a"(ax), "+b"(bx)
      :
      : "ecx", "edx", "esi", "edi", "cc", "memory");
  return static_cast<uint8_t>(bx);
}

uint16_t bios_read_key() {
  uint16_t key = 0x0000;
  asm volatile("int $0x16" : "+a"(key) : : "cc", "memory");
  return key;
}

uint16_t bios_keyboard_head() { return dos::far_read_word(dos::kBiosDataSegment, kKeyboardHead); }

uint16_t bios_keyboard_tail() {
  dos::on_keyboard_poll();
  return dos::far_read_word(dos::kBiosDataSegment, kKeyboardTail);
}

}  // namespace pc
