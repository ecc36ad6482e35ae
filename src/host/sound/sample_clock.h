// Machine time (cycles of the timer's 1,193,182 Hz input) against sample
// positions of a sound stream that starts at machine time 0.
#pragma once

#include <cstdint>

#include "pc/emulated/timer.h"

namespace host::sound {

// The sample that is playing at machine time `time`.
constexpr uint64_t sample_at(uint64_t time, uint32_t rate) { return time * rate / emulated::kPitHz; }

// The first machine time that falls into sample `sample`.
constexpr uint64_t first_time_of(uint64_t sample, uint32_t rate) {
  return (sample * emulated::kPitHz + rate - 1) / rate;
}

}  // namespace host::sound
