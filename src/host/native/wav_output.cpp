/*
 * Passes the run's sound to a WAV writer as it arrives and closes the file at the end, returning
 * the writer's message.
 */
#include <memory>

#include "host/capture/wav_writer.h"
#include "host/native/outputs.h"
#include "host/sound/sample_clock.h"

namespace host {

namespace {

class WavOutput : public Output {
 public:
  explicit WavOutput(std::unique_ptr<capture::WavWriter> wav) : wav_(std::move(wav)) {}

  bool wants_sound() const override { return true; }
  void sound(const int16_t* stereo, size_t frames) override { wav_->append(stereo, frames); }
  std::string finish(uint64_t) override { return wav_->close(); }

 private:
  std::unique_ptr<capture::WavWriter> wav_;
};

}  // namespace

std::unique_ptr<Output> make_wav_output(const OutputRequest& request, std::string& error) {
  // Stays empty when the request has no run length; otherwise the writer is given the sample
  // position at the run's end, plus one.
  std::optional<uint64_t> frames;
  if (request.run_length) frames = sound::sample_at(*request.run_length, request.sample_rate) + 1;
  auto wav = capture::WavWriter::create(request.path, request.sample_rate, error, frames);
  if (!wav) return nullptr;
  return std::make_unique<WavOutput>(std::move(wav));
}

}  // namespace host
