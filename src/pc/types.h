// Values that cross the hardware interface.
#pragma once

#include <stdint.h>

namespace pc {

// A real-mode address as an interrupt vector holds it: offset, then segment.
struct FarPointer {
  uint16_t offset;
  uint16_t segment;
};

inline bool operator==(FarPointer a, FarPointer b) {
  return a.offset == b.offset && a.segment == b.segment;
}

}  // namespace pc
