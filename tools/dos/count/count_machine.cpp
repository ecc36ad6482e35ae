// pc/ for the instruction-counting build: the intro's DOS objects compiled
// with -m32 and run as a Linux program under callgrind. The far memory is
// the real inline assembly on descriptor-table segments (see count_main.cpp);
// what would be a BIOS or DOS call does nothing here. in8 and out8 take the
// same three and four instructions as the real ones in src/pc/dos/ports.cpp,
// so the counts stand for the real program's.
#include "pc/bios.h"
#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/ports.h"

#include <stddef.h>

// What each port answers: the driver sets the MPU-401's ready status and
// acknowledge, as DOSBox's interface gives them.
uint8_t CountPortValue[65536] = {};
uint8_t CountPortLast[65536] = {};

namespace pc {

uint8_t in8(uint16_t port) { return CountPortValue[port]; }
void out8(uint16_t port, uint8_t value) { CountPortLast[port] = value; }

void bios_set_video_mode(uint8_t) {}
uint8_t bios_display_code() { return 0x08; }
uint16_t bios_read_key() { return 0; }
uint16_t bios_keyboard_head() { return 0; }
uint16_t bios_keyboard_tail() { return 0; }

void dos_print(const char*) {}
void dos_exit(uint8_t) { __builtin_trap(); }
FarPointer dos_get_vector(uint8_t) { return {0, 0}; }
void dos_set_vector(uint8_t, FarPointer) {}
void dos_set_time(uint8_t, uint8_t, uint8_t, uint8_t) {}
void dos_set_date(uint16_t, uint8_t, uint8_t) {}

void interrupts_off() {}
void interrupts_on() {}
FarPointer interrupt_handler(void (*)()) { return {0, 0}; }
void idle() {}
uint16_t program_segment() { return 0x1000; }
void move_stack_to_work_segment() {}

}  // namespace pc

// The block copies and clears the compiler calls, without the C library,
// which needs GS for itself. Plain 32-bit string instructions.
extern "C" {

void* memset(void* destination, int value, size_t count) {
  void* d = destination;
  asm volatile("rep stosb" : "+D"(d), "+c"(count) : "a"(value) : "memory");
  return destination;
}

void* memcpy(void* destination, const void* source, size_t count) {
  void* d = destination;
  asm volatile("rep movsb" : "+D"(d), "+S"(source), "+c"(count) : : "memory");
  return destination;
}

}  // extern "C"
