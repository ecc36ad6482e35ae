// The intro run for a number of frames on the virtual clock, with what its
// two sound devices received, each write at its machine time.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/emulated/mpu401.h"
#include "pc/emulated/opl2_port.h"

namespace song_measure {

struct SongRecording {
  std::vector<emulated::OplWrite> opl;
  std::vector<emulated::MidiByte> midi;
  uint64_t song_start = 0;  // machine time of the song's first tick
  uint64_t end = 0;         // machine time when the intro had exited
};

// Runs the intro with an MPU-401 present for `frames` frames, then a key.
SongRecording record_song(long frames);

}  // namespace song_measure
