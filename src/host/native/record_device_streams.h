// What the two sound devices receive in the intro's first frames: for the
// tools and benchmarks that study the song's streams.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/emulated/mpu401.h"
#include "pc/emulated/opl2_port.h"

namespace host {

struct DeviceStreams {
  std::vector<emulated::OplWrite> opl;
  std::vector<emulated::MidiByte> midi;
  uint64_t end = 0;  // machine time at the run's end
};

// The first `frames` frames on a virtual clock, with an MPU-401 that only
// listens, no other output and no sound rendered.
DeviceStreams record_device_streams(long frames);

}  // namespace host
