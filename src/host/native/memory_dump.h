// The machine's memory as the DOS test build writes it: video planes 0 to 3
// (the 38,400 bytes of the displayed rows each) and then the collision map
// (38,880 bytes from the work segment's start), so that the two machines
// can be compared byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "intro_facts.h"
#include "pc/emulated/machine.h"

namespace host {

constexpr size_t kDumpPlaneBytes = intro_facts::kPlaneBytes;
constexpr size_t kDumpCollisionMapBytes = intro_facts::kCollisionMapBytes;
constexpr size_t kMemoryDumpBytes = 4 * kDumpPlaneBytes + kDumpCollisionMapBytes;

std::vector<uint8_t> memory_dump(const emulated::Machine& machine);

}  // namespace host
