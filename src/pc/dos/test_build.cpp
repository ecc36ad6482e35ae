// The test builds' hooks (see test_build.h). They touch the machine only
// between two frames, where the intro's own state is complete.
#include "pc/dos/test_build.h"

#if defined(PC_DOS_DUMP_FRAME) || defined(PC_DOS_RATE_FROM)

#include <stdint.h>

#include "pc/dos/dos_file.h"
#include "pc/dos/far_memory.h"
#include "pc/ports.h"

namespace pc::dos {

namespace {

uint32_t KeyboardPolls = 0;
volatile uint32_t TicksSeen = 0;

// What a keystroke of Esc puts into the BIOS buffer.
void press_key() {
  asm volatile("int $0x16" : : "a"(uint16_t{0x0500}), "c"(uint16_t{0x011B}) : "cc", "memory");
}

#if defined(PC_DOS_DUMP_FRAME)

constexpr uint16_t kPlaneBytes = 38400;
constexpr uint16_t kCollisionMapBytes = 38880;
constexpr uint16_t kGraphicsIndex = 0x3CE;
constexpr uint16_t kGraphicsData = 0x3CF;
constexpr uint8_t kReadMapSelect = 4;

void dump_memory() {
  const uint16_t file = file_create("DUMP.BIN");
  for (uint8_t plane = 0; plane < 4; ++plane) {
    out8(kGraphicsIndex, kReadMapSelect);
    out8(kGraphicsData, plane);
    file_write_far(file, kVideoSegment, kPlaneBytes);
  }
  file_write_far(file, work_segment(), kCollisionMapBytes);
  file_close(file);
}

#else

uint32_t TicksAtFrom = 0;

// "A B T": frames A to B took T ticks.
void write_rate(uint32_t ticks) {
  char text[40];
  char* end = text;
  end = append_decimal(end, PC_DOS_RATE_FROM);
  *end++ = ' ';
  end = append_decimal(end, PC_DOS_RATE_TO);
  *end++ = ' ';
  end = append_decimal(end, ticks);
  *end++ = '\r';
  *end++ = '\n';
  const uint16_t file = file_create("RATE.TXT");
  file_write(file, text, static_cast<uint16_t>(end - text));
  file_close(file);
}

#endif

}  // namespace

void on_tick() { TicksSeen = TicksSeen + 1; }

void on_keyboard_poll() {
  ++KeyboardPolls;
#if defined(PC_DOS_DUMP_FRAME)
  if (KeyboardPolls != PC_DOS_DUMP_FRAME) return;
  dump_memory();
#else
  if (KeyboardPolls == PC_DOS_RATE_FROM) TicksAtFrom = TicksSeen;
  if (KeyboardPolls != PC_DOS_RATE_TO) return;
  write_rate(TicksSeen - TicksAtFrom);
#endif
  press_key();
}

}  // namespace pc::dos

#endif
