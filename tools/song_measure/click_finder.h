// Clicks: a step from one sample to the next far larger than the steps
// around it. The FM channels are keyed off and on in one tick, and a key-on
// restarts the operators' phase, so a note that still sounds when its
// channel is retriggered jumps; other attacks at the same moment hide it.
//
// Two rules measure "the steps around it":
//   larger_side  the RMS step just before and the one just after, the larger
//                of the two: a bright attack from silence steps as hard after
//                its first sample as at it, so it is no click.
//   both_sides   the RMS step over both sides together: a jump inside a
//                sound counts even where the sound after it is louder.
#pragma once

#include <cstdint>
#include <vector>

namespace song_measure {

enum class LocalLevel { larger_side, both_sides };

struct ClickRule {
  LocalLevel level = LocalLevel::larger_side;
  double times_local = 8.0;  // the step against the local RMS step
  int min_step = 200;        // LSB of 16 bits
  uint32_t window = 220;     // steps each side, beyond the guard, that make the local level
  uint32_t guard = 2;        // samples each side of the step left out of the level (its ringing)
  uint32_t merge = 441;      // steps closer than this are one click (10 ms)
};

// The rule the song has been held to since the first clicks were fixed.
inline constexpr ClickRule kSideClickRule = {};
// The stricter rule: both sides pooled over 5 ms each side of the step, the
// 4 samples nearest it on either side left out (216 steps a side remain).
inline constexpr ClickRule kAroundClickRule = {LocalLevel::both_sides, 8.0, 200, 216, 4, 441};

struct Click {
  uint64_t frame = 0;
  int step = 0;
  double times_local = 0;
  int side = 0;  // 0 left, 1 right: the one with the larger step
};

// `stereo`: interleaved left/right.
std::vector<Click> find_clicks(const std::vector<int16_t>& stereo, const ClickRule& rule = {});

}  // namespace song_measure
