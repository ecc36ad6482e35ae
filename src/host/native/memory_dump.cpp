/*
 * Copies the displayed part of the four planes and the start of the work segment into one block,
 * and offers that as an output. The copy is made when the last frame arrives and written to its
 * file at the end.
 */
#include "host/native/memory_dump.h"

#include <memory>

#include "host/capture/whole_file.h"
#include "host/native/outputs.h"

namespace host {

std::vector<uint8_t> memory_dump(const emulated::Machine& machine) {
  std::vector<uint8_t> bytes;
  bytes.reserve(kMemoryDumpBytes);
  for (int p = 0; p < 4; ++p) {
    const auto plane = machine.plane(p);
    bytes.insert(bytes.end(), plane.begin(), plane.begin() + kDumpPlaneBytes);
  }
  const auto work = machine.work_segment();
  bytes.insert(bytes.end(), work.begin(), work.begin() + kDumpCollisionMapBytes);
  return bytes;
}

namespace {

class MemoryDumpOutput : public Output {
 public:
  MemoryDumpOutput(std::string path, const emulated::Machine& machine) : path_(std::move(path)), machine_(machine) {}

  PicturesWanted pictures() const override { return PicturesWanted::kLast; }
  void picture(const Frame& frame, const emulated::Picture&) override {
    // Copied now and not in finish, so that later changes to the machine's memory stay out of the
    // file.
    if (frame.last) bytes_ = memory_dump(machine_);
  }
  std::string finish(uint64_t) override {
    // A dump is never empty, so no bytes means that no last frame came.
    if (bytes_.empty()) return "no memory for " + path_ + ": the intro never showed a frame";
    return capture::write_whole_file(path_, bytes_);
  }

 private:
  std::string path_;
  const emulated::Machine& machine_;
  std::vector<uint8_t> bytes_;
};

}  // namespace

std::unique_ptr<Output> make_memory_dump_output(const OutputRequest& request, std::string&) {
  return std::make_unique<MemoryDumpOutput>(request.path, request.machine);
}

}  // namespace host
