// Clicks: a step from one sample to the next far larger than the steps
// on either side of it. The FM channels are keyed off and on in one tick, and a key-on
// restarts the operators' phase, so a note that still sounds when its
// channel is retriggered jumps; other attacks at the same moment hide it.
#pragma once

#include <cstdint>
#include <vector>

namespace song_measure {

struct ClickRule {
  double times_local = 8.0;  // the step against the RMS step before it and after it, the larger
  int min_step = 200;        // LSB of 16 bits
  uint32_t window = 220;     // samples each side that make the local level (5 ms at 44.1 kHz)
  uint32_t merge = 441;      // steps closer than this are one click (10 ms)
};

struct Click {
  uint64_t frame = 0;
  int step = 0;          // the larger of the two sides
  double times_local = 0;
};

// `stereo`: interleaved left/right.
std::vector<Click> find_clicks(const std::vector<int16_t>& stereo, const ClickRule& rule = {});

}  // namespace song_measure
