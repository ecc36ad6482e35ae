// --midi-capture and --opl-capture, written into their files as the run
// goes: their memory stays the same however long it lasts.
#include <memory>
#include <vector>

#include "host/capture/byte_sink.h"
#include "host/capture/dro_writer.h"
#include "host/capture/midi_file_writer.h"
#include "host/capture/output_file.h"
#include "host/capture/spool.h"
#include "host/native/outputs.h"

namespace host {

namespace {

std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file's tick is the timer's, known once the program has set its rate
// (before its first tick): what the interface gets before that (its reset,
// the instruments' programs) waits until then.
class MidiCaptureOutput : public Output {
 public:
  MidiCaptureOutput(std::unique_ptr<capture::OutputFile> file, const emulated::Machine& machine)
      : file_(std::move(file)), sink_(*file_), machine_(machine) {}

  void midi_byte(uint64_t time, uint8_t value) override {
    if (!writer_) {
      const auto rate = machine_.program_timer_rate();
      early_.push_back({time, value});
      if (rate) start(rate->period);
      return;
    }
    writer_->receive(time, value);
  }
  std::string finish(uint64_t end_time) override {
    if (!writer_) start(machine_.program_tick_period());
    writer_->finish(end_time);
    sink_.flush();
    return file_->commit();
  }

 private:
  void start(uint32_t clocks_per_tick) {
    writer_ = std::make_unique<capture::MidiFileWriter>(sink_, clocks_per_tick);
    for (const auto& byte : early_) writer_->receive(byte.time, byte.value);
    early_.clear();
  }

  std::unique_ptr<capture::OutputFile> file_;
  capture::FileSink sink_;
  const emulated::Machine& machine_;
  std::vector<capture::ReceivedByte> early_;
  std::unique_ptr<capture::MidiFileWriter> writer_;
};

// The pairs wait in a spool beside the file: the code map that goes in
// front of them is whole only at the end.
class OplCaptureOutput : public Output {
 public:
  OplCaptureOutput(std::unique_ptr<capture::OutputFile> file, std::unique_ptr<capture::Spool> spool)
      : file_(std::move(file)), spool_(std::move(spool)), writer_(spool_.get()) {}

  void opl_write(uint64_t time, uint8_t reg, uint8_t value) override { writer_.write(time, reg, value); }
  std::string finish(uint64_t end_time) override {
    capture::FileSink sink(*file_);
    std::string error;
    if (!writer_.finish(end_time, sink, error)) {
      file_->abandon();
      return error;
    }
    sink.flush();
    return file_->commit();
  }

 private:
  std::unique_ptr<capture::OutputFile> file_;
  std::unique_ptr<capture::Spool> spool_;
  capture::DroWriter writer_;
};

}  // namespace

std::unique_ptr<Output> make_midi_capture_output(const OutputRequest& request, std::string& error) {
  auto file = capture::OutputFile::create(request.path, error);
  if (!file) return nullptr;
  return std::make_unique<MidiCaptureOutput>(std::move(file), request.machine);
}

std::unique_ptr<Output> make_opl_capture_output(const OutputRequest& request, std::string& error) {
  auto file = capture::OutputFile::create(request.path, error);
  if (!file) return nullptr;
  auto spool = capture::Spool::create(folder_of(request.path), request.path, error);
  if (!spool) return nullptr;
  return std::make_unique<OplCaptureOutput>(std::move(file), std::move(spool));
}

}  // namespace host
