// Runs the intro's DOS objects, compiled with -m32, frame by frame under
// callgrind and dumps the counts of chosen frames (count_instructions.sh
// reads them). A frame is what it is on the real PC: the timer interrupt,
// then one sand step and three typewriter steps.
//
//   count_main windows PART LENGTH FIRST...  one dump per window of LENGTH
//                                        frames from each FIRST (frame 1 is the
//                                        first), of PART: all, sand, writer or
//                                        interrupt
//   count_main ticks FIRST LAST          one dump per timer interrupt, of the
//                                        interrupt alone, for frames FIRST-LAST
#include <asm/ldt.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <vector>

#include "effects/sand.h"

void start_up();
void writer_step();
void timer_interrupt();
extern uint8_t CountPortValue[65536];

namespace {

// The selectors the counting build's far_memory.h loads: 0xA007 and
// 0x000F + 0x1000, entries 0x1400 and 0x201 of the local descriptor table,
// each 64 KB as on the real PC.
uint8_t Video[65536];
uint8_t Work[65536];

void map_segment(unsigned entry, uint8_t* base) {
  user_desc d{};
  d.entry_number = entry;
  d.base_addr = static_cast<unsigned>(reinterpret_cast<uintptr_t>(base));
  d.limit = 0xFFFF;
  d.seg_32bit = 1;
  d.useable = 1;
  if (syscall(SYS_modify_ldt, 1, &d, sizeof d) != 0) {
    perror("modify_ldt");
    exit(1);
  }
}

// The C library keeps its thread data behind GS, which the intro's work
// accesses load: every call into the intro is wrapped.
uint16_t LibraryGs;
template <typename F>
void intro(F f) {
  f();
  asm volatile("movw %0, %%gs" : : "r"(LibraryGs));
}

// The part of a frame a run counts: 'a'll, 's'and step, 'w'riter steps or
// the timer 'i'nterrupt; nothing while `counting` is off.
char Part = 'a';
bool Counting = false;

template <typename F>
void part(char name, F f) {
  const bool count = Counting && (Part == 'a' || Part == name);
  if (count) CALLGRIND_TOGGLE_COLLECT;
  intro(f);
  if (count) CALLGRIND_TOGGLE_COLLECT;
}

void frame() {
  part('i', timer_interrupt);
  part('s', sand_step);
  for (int i = 0; i < 3; ++i) part('w', writer_step);
}

int falling() {
  return static_cast<int>(std::count_if(std::begin(GrainPool.grains), std::end(GrainPool.grains),
                                        [](const SandGrain& g) { return g.speed != 0; }));
}

}  // namespace

int main(int argc, char** argv) {
  const bool windows = argc >= 5 && argv[1][0] == 'w';
  if (!windows && !(argc == 4 && argv[1][0] == 't')) {
    fprintf(stderr, "usage: %s windows all|sand|writer|interrupt LENGTH FIRST...\n"
                    "       %s ticks FIRST LAST\n", argv[0], argv[0]);
    return 2;
  }
  asm volatile("movw %%gs, %0" : "=r"(LibraryGs));
  map_segment(0xA007 >> 3, Video);
  map_segment(0x100F >> 3, Work);
  // An MPU-401 that can always take a byte and has its acknowledge ready.
  CountPortValue[0x330] = 0xFE;
  CountPortValue[0x331] = 0x00;
  intro(start_up);

  long frame_number = 0;
  char name[64];
  if (windows) {
    Part = argv[2][0];
    const long length = atol(argv[3]);
    std::vector<long> firsts;
    for (int i = 4; i < argc; ++i) firsts.push_back(atol(argv[i]));
    std::sort(firsts.begin(), firsts.end());
    for (long first : firsts) {
      while (frame_number + 1 < first) {
        frame();
        ++frame_number;
      }
      CALLGRIND_START_INSTRUMENTATION;
      CALLGRIND_ZERO_STATS;
      long falling_sum = 0;
      Counting = true;
      for (long i = 0; i < length; ++i) {
        frame();
        ++frame_number;
        falling_sum += falling();
      }
      Counting = false;
      snprintf(name, sizeof name, "window %ld %ld", first, frame_number);
      CALLGRIND_DUMP_STATS_AT(name);
      CALLGRIND_STOP_INSTRUMENTATION;
      printf("window %ld-%ld falling %.0f\n", first, frame_number, static_cast<double>(falling_sum) / length);
    }
  } else {
    // One dump per tick; a tick's music runs in the interrupt of its frame.
    Part = 'i';
    const long first = atol(argv[2]);
    const long last = atol(argv[3]);
    while (frame_number + 1 < first) {
      frame();
      ++frame_number;
    }
    CALLGRIND_START_INSTRUMENTATION;
    while (frame_number < last) {
      ++frame_number;
      CALLGRIND_ZERO_STATS;
      Counting = true;
      frame();
      Counting = false;
      snprintf(name, sizeof name, "tick %ld", frame_number);
      CALLGRIND_DUMP_STATS_AT(name);
    }
  }
  return 0;
}
