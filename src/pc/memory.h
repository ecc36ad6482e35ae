// The two far memory areas the intro uses besides its own segment: the VGA
// plane window at segment 0xA000 and the work segment that holds the
// collision map. Every video access goes through the VGA's latches and
// write logic.
#pragma once

#include <stdint.h>

namespace pc {

uint8_t video_read(uint16_t offset);
void video_write(uint16_t offset, uint8_t value);
// One 16-bit store: the low byte at offset, the high byte at offset + 1.
void video_write_word(uint16_t offset, uint16_t value);

uint8_t work_read(uint16_t offset);
void work_write(uint16_t offset, uint8_t value);

// A run of video and work accesses with no other pc/ call among them, as in
// the sand's grain loop. Making the run selects both areas once; each of its
// accesses is then a single instruction on a real PC. The accesses above may
// be mixed into a run.
class VideoWorkRun {
 public:
  VideoWorkRun();
  VideoWorkRun(const VideoWorkRun&) = delete;
  VideoWorkRun& operator=(const VideoWorkRun&) = delete;

  // The video byte changed in place: one read, which loads the latches and
  // returns the Read Map Select plane, then one write of (read | bits) or
  // (read & bits) through the write logic.
  void video_or(uint16_t offset, uint8_t bits);
  void video_and(uint16_t offset, uint8_t bits);

  // True when any of bits is set in the work byte.
  bool work_test(uint16_t offset, uint8_t bits);
  void work_or(uint16_t offset, uint8_t bits);
  void work_and(uint16_t offset, uint8_t bits);
};

}  // namespace pc

#if defined(PC_DOS)
// On a real PC every access above is inline assembly.
#include "pc/dos/memory_access.h"
#endif
