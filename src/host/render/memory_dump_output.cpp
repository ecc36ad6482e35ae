/*
 * Copies the machine's video planes and the start of its work memory at the last frame, and writes
 * the bytes out when the run finishes. Both hooks share one buffer, so the file shows the memory
 * as it was at that frame.
 */
#include "host/render/memory_dump_output.h"

#include <fstream>
#include <memory>

namespace host {

std::vector<uint8_t> memory_dump(const emulated::Machine& machine) {
  std::vector<uint8_t> bytes;
  bytes.reserve(kMemoryDumpBytes);
  for (const auto& plane : machine.vga.planes) bytes.insert(bytes.end(), plane.begin(), plane.begin() + kDumpPlaneBytes);
  bytes.insert(bytes.end(), machine.work.begin(), machine.work.begin() + kDumpCollisionMapBytes);
  return bytes;
}

void attach_memory_dump(HeadlessRun& run, const std::string& path) {
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  const emulated::Machine& machine = run.machine;
  run.last_frame.push_back([&machine, bytes](const emulated::Picture&) { *bytes = memory_dump(machine); });
  run.finish.push_back([bytes, path]() -> std::string {
    // The buffer is filled only by the last-frame hook; returning here leaves a file already at
    // the path untouched.
    if (bytes->empty()) return "no memory for " + path + ": the intro never showed a frame";
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    // A failed open or write leaves the stream failed, so this one check covers both.
    if (!file.flush()) return "cannot write " + path;
    return {};
  });
}

}  // namespace host
