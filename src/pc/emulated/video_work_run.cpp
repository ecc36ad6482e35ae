// The pc/ VideoWorkRun on the emulated machine. Its memory needs no
// selecting, so a run is the plain accesses, with the same VGA read and
// write cycles as the one instruction on a real PC.
#include "pc/emulated/binding.h"
#include "pc/emulated/machine.h"
#include "pc/memory.h"

namespace pc {

namespace {
emulated::Machine& m() { return emulated::bound_machine(); }
}  // namespace

VideoWorkRun::VideoWorkRun() = default;

void VideoWorkRun::video_or(uint16_t offset, uint8_t bits) {
  emulated::Vga& vga = m().vga;
  vga.write(offset, static_cast<uint8_t>(vga.read(offset) | bits));
}

void VideoWorkRun::video_and(uint16_t offset, uint8_t bits) {
  emulated::Vga& vga = m().vga;
  vga.write(offset, static_cast<uint8_t>(vga.read(offset) & bits));
}

bool VideoWorkRun::work_test(uint16_t offset, uint8_t bits) { return (m().work[offset] & bits) != 0; }
void VideoWorkRun::work_or(uint16_t offset, uint8_t bits) { m().work[offset] |= bits; }
void VideoWorkRun::work_and(uint16_t offset, uint8_t bits) { m().work[offset] &= bits; }

}  // namespace pc
