// --midi-capture and --opl-capture.
#include <memory>
#include <vector>

#include "host/capture/dro_writer.h"
#include "host/capture/midi_file_writer.h"
#include "host/native/outputs.h"

namespace host {

namespace {

// The file's tick is the timer's, whose period is known for sure only once
// the program's own handler has run: the bytes wait until the end.
class MidiCaptureOutput : public Output {
 public:
  MidiCaptureOutput(std::string path, const emulated::Machine& machine) : path_(std::move(path)), machine_(machine) {}

  void midi_byte(uint64_t time, uint8_t value) override { bytes_.push_back({time, value}); }
  std::string finish(uint64_t end_time) override {
    capture::MidiFileWriter writer(machine_.program_tick_period());
    for (const emulated::MidiByte& byte : bytes_) writer.receive(byte.time, byte.value);
    return writer.save(path_, end_time);
  }

 private:
  std::string path_;
  const emulated::Machine& machine_;
  std::vector<emulated::MidiByte> bytes_;
};

class OplCaptureOutput : public Output {
 public:
  explicit OplCaptureOutput(std::string path) : path_(std::move(path)) {}

  void opl_write(uint64_t time, uint8_t reg, uint8_t value) override { writer_.write(time, reg, value); }
  std::string finish(uint64_t end_time) override { return writer_.save(path_, end_time); }

 private:
  std::string path_;
  capture::DroWriter writer_;
};

}  // namespace

std::unique_ptr<Output> make_midi_capture_output(const OutputRequest& request, std::string&) {
  return std::make_unique<MidiCaptureOutput>(request.path, request.machine);
}

std::unique_ptr<Output> make_opl_capture_output(const OutputRequest& request, std::string&) {
  return std::make_unique<OplCaptureOutput>(request.path);
}

}  // namespace host
