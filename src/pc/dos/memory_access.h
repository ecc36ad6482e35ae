// The far memory verbs of pc/memory.h on a real PC, inline: FS holds the
// VGA window and GS the work segment, registers the compiled code never
// uses. A plain access loads its register each time; a VideoWorkRun loads
// both once, so its accesses are one instruction each. The offset goes in
// BX, SI or DI as a 16-bit address: no zero extension, no 67h prefix.
#pragma once

#include <stdint.h>

#include "pc/dos/far_memory.h"

// PC_DOS_FAR(before, operand, after): one instruction whose memory operand
// is the 16-bit address in asm operand number `operand`.
//
// The instruction-counting build (tools/dos/count_instructions.sh) runs this
// code as 32-bit code under a checker that knows no 16-bit addresses: there
// the instruction takes the zero-extended register as a 32-bit address,
// inside a push and pop that keep every register as the compiler left it.
// The three added instructions are listed in section .count_extra, and the
// counter leaves them out.
#if !defined(PC_DOS_COUNT)
#define PC_DOS_FAR(before, operand, after) before "(%w" #operand ")" after
#else
#define PC_DOS_FAR(before, operand, after)                                              \
  "1: pushl %k" #operand "\n\t2: movzwl %w" #operand ", %k" #operand "\n\t" before "(%k" #operand \
  ")" after "\n\t3: popl %k" #operand "\n\t.pushsection .count_extra, \"a\"\n\t.long 1b, 2b, 3b\n\t.popsection"
#endif

namespace pc {

namespace dos {

[[gnu::always_inline]] inline void select_video() { asm volatile("movw %w0, %%fs" : : "r"(kVideoSegment)); }
[[gnu::always_inline]] inline void select_work() { asm volatile("movw %w0, %%gs" : : "r"(work_segment())); }

}  // namespace dos

// The value is early-clobbered so that it never shares the address's
// register, which the counting build's pop puts back.
[[gnu::always_inline]] inline uint8_t video_read(uint16_t offset) {
  dos::select_video();
  uint8_t value;
  asm volatile inline(PC_DOS_FAR("movb %%fs:", 1, ", %b0") : "=&q"(value) : "bSD"(offset));
  return value;
}

[[gnu::always_inline]] inline void video_write(uint16_t offset, uint8_t value) {
  dos::select_video();
  asm volatile inline(PC_DOS_FAR("movb %b1, %%fs:", 0, "") : : "bSD"(offset), "qi"(value));
}

[[gnu::always_inline]] inline void video_write_word(uint16_t offset, uint16_t value) {
  dos::select_video();
  asm volatile inline(PC_DOS_FAR("movw %w1, %%fs:", 0, "") : : "bSD"(offset), "ri"(value));
}

[[gnu::always_inline]] inline uint8_t work_read(uint16_t offset) {
  dos::select_work();
  uint8_t value;
  asm volatile inline(PC_DOS_FAR("movb %%gs:", 1, ", %b0") : "=&q"(value) : "bSD"(offset));
  return value;
}

[[gnu::always_inline]] inline void work_write(uint16_t offset, uint8_t value) {
  dos::select_work();
  asm volatile inline(PC_DOS_FAR("movb %b1, %%gs:", 0, "") : : "bSD"(offset), "qi"(value));
}

[[gnu::always_inline]] inline VideoWorkRun::VideoWorkRun() {
  dos::select_video();
  dos::select_work();
}

[[gnu::always_inline]] inline void VideoWorkRun::video_or(uint16_t offset, uint8_t bits) {
  asm volatile inline(PC_DOS_FAR("orb %b1, %%fs:", 0, "") : : "bSD"(offset), "qi"(bits));
}

[[gnu::always_inline]] inline void VideoWorkRun::video_and(uint16_t offset, uint8_t bits) {
  asm volatile inline(PC_DOS_FAR("andb %b1, %%fs:", 0, "") : : "bSD"(offset), "qi"(bits));
}

[[gnu::always_inline]] inline bool VideoWorkRun::work_test(uint16_t offset, uint8_t bits) {
  bool any;
  asm volatile inline(PC_DOS_FAR("testb %b2, %%gs:", 1, "") : "=@ccnz"(any) : "bSD"(offset), "qi"(bits));
  return any;
}

[[gnu::always_inline]] inline void VideoWorkRun::work_or(uint16_t offset, uint8_t bits) {
  asm volatile inline(PC_DOS_FAR("orb %b1, %%gs:", 0, "") : : "bSD"(offset), "qi"(bits));
}

[[gnu::always_inline]] inline void VideoWorkRun::work_and(uint16_t offset, uint8_t bits) {
  asm volatile inline(PC_DOS_FAR("andb %b1, %%gs:", 0, "") : : "bSD"(offset), "qi"(bits));
}

}  // namespace pc
