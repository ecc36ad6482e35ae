// The test builds' hooks (see test_build.h). They touch the machine only
// between two frames, where the intro's own state is complete.
#include "pc/dos/test_build.h"

#if defined(PC_DOS_DUMP_FRAME) || defined(PC_DOS_RATE_FIRST_FRAMES)

#include <stdint.h>

#include "intro_facts.h"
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

constexpr uint16_t kPlaneBytes = intro_facts::kPlaneBytes;
constexpr uint16_t kCollisionMapBytes = intro_facts::kCollisionMapBytes;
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

constexpr uint32_t kRateFirstFrames[] = {PC_DOS_RATE_FIRST_FRAMES};
constexpr int kRateWindows = sizeof kRateFirstFrames / sizeof kRateFirstFrames[0];
constexpr uint32_t kRateFrames = PC_DOS_RATE_FRAMES;
int RateWindow = 0;
uint32_t TicksAtFirst = 0;
uint32_t RateTicks[kRateWindows] = {};

// A line "A B T" for each window: frames A to B took T ticks.
void write_rates() {
  char text[kRateWindows * 36];
  char* end = text;
  for (int k = 0; k < kRateWindows; ++k) {
    end = append_decimal(end, kRateFirstFrames[k]);
    *end++ = ' ';
    end = append_decimal(end, kRateFirstFrames[k] + kRateFrames);
    *end++ = ' ';
    end = append_decimal(end, RateTicks[k]);
    *end++ = '\r';
    *end++ = '\n';
  }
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
  if (RateWindow == kRateWindows) return;
  // A window may start at the frame where the one before it ends.
  if (KeyboardPolls == kRateFirstFrames[RateWindow] + kRateFrames) {
    RateTicks[RateWindow] = TicksSeen - TicksAtFirst;
    ++RateWindow;
  }
  if (RateWindow != kRateWindows) {
    if (KeyboardPolls == kRateFirstFrames[RateWindow]) TicksAtFirst = TicksSeen;
    return;
  }
  write_rates();
#endif
  press_key();
}

}  // namespace pc::dos

#endif
