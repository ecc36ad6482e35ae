// The MS-DOS services on a real PC (INT 21h).
#include "pc/dos.h"

namespace pc {

void dos_print(const char* text) {
  asm volatile("int $0x21" : : "a"(uint16_t{0x0900}), "d"(text) : "cc", "memory");
}

void dos_exit(uint8_t code) {
  asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00 | code)) : "memory");
  __builtin_unreachable();
}

// The vector comes back in ES:BX; ES is the compiler's and is put back.
FarPointer dos_get_vector(uint8_t number) {
  uint16_t offset;
  uint16_t segment;
  asm volatile(
      "pushw %%es\n\t"
      "int $0x21\n\t"
      "movw %%es, %w1\n\t"
      "popw %%es"
      : "=b"(offset), "=r"(segment)
      : "a"(static_cast<uint16_t>(0x3500 | number))
      : "cc", "memory");
  return {offset, segment};
}

// The handler goes in DS:DX; DS is the compiler's and is put back.
void dos_set_vector(uint8_t number, FarPointer handler) {
  asm volatile(
      "pushw %%ds\n\t"
      "movw %w2, %%ds\n\t"
      "int $0x21\n\t"
      "popw %%ds"
      :
      : "a"(static_cast<uint16_t>(0x2500 | number)), "d"(handler.offset), "b"(handler.segment)
      : "cc", "memory");
}

void dos_set_time(uint8_t hours, uint8_t minutes, uint8_t seconds, uint8_t hundredths) {
  uint16_t ax = 0x2D00;
  asm volatile("int $0x21"
               : "+a"(ax)
               : "c"(static_cast<uint16_t>(hours << 8 | minutes)), "d"(static_cast<uint16_t>(seconds << 8 | hundredths))
               : "cc", "memory");
}

void dos_set_date(uint16_t year, uint8_t month, uint8_t day) {
  uint16_t ax = 0x2B00;
  asm volatile("int $0x21"
               : "+a"(ax)
               : "c"(year), "d"(static_cast<uint16_t>(month << 8 | day))
               : "cc", "memory");
}

}  // namespace pc
