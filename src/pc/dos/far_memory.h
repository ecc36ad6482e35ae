// Byte and word accesses to another segment through FS, which the compiled
// code never uses: DS, ES and SS stay on the program's own segment.
#pragma once

#include <stdint.h>

namespace pc::dos {

inline uint8_t far_read(uint16_t segment, uint16_t offset) {
  uint8_t value;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %b0"
               : "=q"(value)
               : "r"(segment), "r"(static_cast<uint32_t>(offset))
               : "memory");
  return value;
}

inline uint16_t far_read_word(uint16_t segment, uint16_t offset) {
  uint16_t value;
  asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %w0"
               : "=r"(value)
               : "r"(segment), "r"(static_cast<uint32_t>(offset))
               : "memory");
  return value;
}

inline void far_write(uint16_t segment, uint16_t offset, uint8_t value) {
  asm volatile("movw %w0, %%fs\n\tmovb %b2, %%fs:(%1)"
               :
               : "r"(segment), "r"(static_cast<uint32_t>(offset)), "q"(value)
               : "memory");
}

inline void far_write_word(uint16_t segment, uint16_t offset, uint16_t value) {
  asm volatile("movw %w0, %%fs\n\tmovw %w2, %%fs:(%1)"
               :
               : "r"(segment), "r"(static_cast<uint32_t>(offset)), "r"(value)
               : "memory");
}

#if !defined(PC_DOS_COUNT)
inline uint16_t code_segment() {
  uint16_t segment;
  asm("movw %%cs, %w0" : "=r"(segment));
  return segment;
}
constexpr uint16_t kVideoSegment = 0xA000;
#else
// The instruction-counting build (tools/dos/count_instructions.sh) runs
// this code as a 32-bit Linux program, where both areas are segments of its
// local descriptor table; each value takes the same one instruction.
inline uint16_t code_segment() {
  uint16_t segment;
  asm("movw $0x000F, %w0" : "=r"(segment));
  return segment;
}
constexpr uint16_t kVideoSegment = 0xA007;
#endif

// The collision map's segment: 64 KB above the program's.
inline uint16_t work_segment() { return static_cast<uint16_t>(code_segment() + 0x1000); }
constexpr uint16_t kBiosDataSegment = 0x0040;

}  // namespace pc::dos
