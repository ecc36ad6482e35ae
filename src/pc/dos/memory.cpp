// The VGA window and the work segment on a real PC.
#include "pc/memory.h"

#include "pc/dos/far_memory.h"

namespace pc {

uint8_t video_read(uint16_t offset) { return dos::far_read(dos::kVideoSegment, offset); }
void video_write(uint16_t offset, uint8_t value) { dos::far_write(dos::kVideoSegment, offset, value); }
void video_write_word(uint16_t offset, uint16_t value) { dos::far_write_word(dos::kVideoSegment, offset, value); }

uint8_t work_read(uint16_t offset) { return dos::far_read(dos::work_segment(), offset); }
void work_write(uint16_t offset, uint8_t value) { dos::far_write(dos::work_segment(), offset, value); }

}  // namespace pc
