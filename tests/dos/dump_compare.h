// Two memory dumps (the four planes, then the collision map) side by side:
// where they differ, as a reader of a failed comparison needs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "host/native/memory_dump.h"

namespace dos_testing {

// The count of differing bytes in each area and the first place.
inline std::string dump_differences(const std::string& native, const std::string& dos) {
  static const char* const kNames[] = {"plane 0", "plane 1", "plane 2", "plane 3", "collision map"};
  constexpr size_t kBytesPerRow = 80;
  std::ostringstream report;
  for (size_t area = 0; area < 5; ++area) {
    const size_t start = area * host::kDumpPlaneBytes;
    const size_t size = area < 4 ? host::kDumpPlaneBytes : host::kDumpCollisionMapBytes;
    size_t count = 0;
    size_t first = 0;
    for (size_t i = 0; i < size && start + i < native.size() && start + i < dos.size(); ++i)
      if (native[start + i] != dos[start + i] && count++ == 0) first = i;
    if (count == 0) continue;
    report << kNames[area] << ": " << count << " bytes differ, first at row " << first / kBytesPerRow << " byte "
           << first % kBytesPerRow << " (native 0x" << std::hex << int(static_cast<uint8_t>(native[start + first]))
           << ", DOS 0x" << int(static_cast<uint8_t>(dos[start + first])) << std::dec << ")\n";
  }
  return report.str();
}

}  // namespace dos_testing
