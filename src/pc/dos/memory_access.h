// The far memory verbs of pc/memory.h on a real PC, inline: FS holds the
// VGA window and GS the work segment, registers the compiled code never
// uses. A plain access loads its register each time; a VideoWorkRun loads
// both once, so its accesses are one instruction each. The offset goes in
// BX, SI or DI as a 16-bit address: no zero extension, no 67h prefix.
#pragma once

#include <stdint.h>

#include "pc/dos/far_memory.h"

namespace pc {

namespace dos {

inline void select_video() { asm volatile("movw %w0, %%fs" : : "r"(kVideoSegment)); }
inline void select_work() { asm volatile("movw %w0, %%gs" : : "r"(work_segment())); }

}  // namespace dos

inline uint8_t video_read(uint16_t offset) {
  dos::select_video();
  uint8_t value;
  asm volatile("movb %%fs:(%w1), %b0" : "=q"(value) : "bSD"(offset));
  return value;
}

inline void video_write(uint16_t offset, uint8_t value) {
  dos::select_video();
  asm volatile("movb %b1, %%fs:(%w0)" : : "bSD"(offset), "qi"(value));
}

inline void video_write_word(uint16_t offset, uint16_t value) {
  dos::select_video();
  asm volatile("movw %w1, %%fs:(%w0)" : : "bSD"(offset), "ri"(value));
}

inline uint8_t work_read(uint16_t offset) {
  dos::select_work();
  uint8_t value;
  asm volatile("movb %%gs:(%w1), %b0" : "=q"(value) : "bSD"(offset));
  return value;
}

inline void work_write(uint16_t offset, uint8_t value) {
  dos::select_work();
  asm volatile("movb %b1, %%gs:(%w0)" : : "bSD"(offset), "qi"(value));
}

inline VideoWorkRun::VideoWorkRun() {
  dos::select_video();
  dos::select_work();
}

inline void VideoWorkRun::video_or(uint16_t offset, uint8_t bits) {
  asm volatile("orb %b1, %%fs:(%w0)" : : "bSD"(offset), "qi"(bits));
}

inline void VideoWorkRun::video_and(uint16_t offset, uint8_t bits) {
  asm volatile("andb %b1, %%fs:(%w0)" : : "bSD"(offset), "qi"(bits));
}

inline bool VideoWorkRun::work_test(uint16_t offset, uint8_t bits) {
  bool any;
  asm volatile("testb %b2, %%gs:(%w1)" : "=@ccnz"(any) : "bSD"(offset), "qi"(bits));
  return any;
}

inline void VideoWorkRun::work_or(uint16_t offset, uint8_t bits) {
  asm volatile("orb %b1, %%gs:(%w0)" : : "bSD"(offset), "qi"(bits));
}

inline void VideoWorkRun::work_and(uint16_t offset, uint8_t bits) {
  asm volatile("andb %b1, %%gs:(%w0)" : : "bSD"(offset), "qi"(bits));
}

}  // namespace pc
