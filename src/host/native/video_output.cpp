#include <unistd.h>

#include <memory>

#include "host/capture/output_file.h"
#include "host/capture/video_writer.h"
#include "host/capture/wav_writer.h"
#include "host/native/outputs.h"
#include "host/sound/sample_clock.h"

namespace host {

namespace {

// The video's own sound lives in a file of its own: what goes wrong with it
// is said of the video.
std::string said_of(const std::string& video, const std::string& sound, std::string error) {
  const std::string hidden = "cannot write " + sound;
  if (error.rfind(hidden, 0) == 0) error = "cannot write " + video + " (its sound)" + error.substr(hidden.size());
  return error;
}

class VideoOutput : public Output {
 public:
  VideoOutput(std::string path, std::unique_ptr<capture::VideoWriter> writer, const emulated::Machine& machine,
              std::string sound, std::unique_ptr<capture::WavWriter> own_sound)
      : path_(std::move(path)),
        writer_(std::move(writer)),
        machine_(machine),
        sound_(std::move(sound)),
        own_sound_(std::move(own_sound)) {}

  PicturesWanted pictures() const override { return PicturesWanted::kEvery; }
  bool wants_sound() const override { return own_sound_ != nullptr; }

  // The picture stands for every frame period up to its time, as the sound
  // counts time: a backend that shows fewer frames than there were ticks
  // still gets a video of the sound's length.
  void picture(const Frame& frame, const emulated::Picture& picture) override {
    const long due = static_cast<long>(frame.time / machine_.program_tick_period()) + 1;
    for (; added_ < due; ++added_) writer_->add_frame(picture);
  }
  void sound(const int16_t* stereo, size_t frames) override { own_sound_->append(stereo, frames); }

  // Runs after the WAV output has closed --wav's file, which it takes. The
  // video's own sound has no name: ffmpeg reads it while it is open here.
  std::string finish(uint64_t) override {
    if (own_sound_) {
      const std::string error = own_sound_->close();
      if (!error.empty()) {
        own_sound_.reset();
        return said_of(path_, sound_, error);
      }
    }
    const std::string error = writer_->finish(writer_->is_gif() ? "" : sound_);
    own_sound_.reset();
    return error;
  }

 private:
  std::string path_;
  std::unique_ptr<capture::VideoWriter> writer_;
  const emulated::Machine& machine_;
  std::string sound_;
  std::unique_ptr<capture::WavWriter> own_sound_;
  long added_ = 0;
};

}  // namespace

std::unique_ptr<Output> make_video_output(const OutputRequest& request, std::string& error) {
  auto writer = capture::VideoWriter::open(request.path, request.options.video_scale, error);
  if (!writer) return nullptr;
  std::string sound = request.options.wav;
  std::unique_ptr<capture::WavWriter> own_sound;
  if (capture::video_has_sound(request.path) && sound.empty()) {
    std::optional<uint64_t> frames;
    if (request.run_length) frames = sound::sample_at(*request.run_length, request.sample_rate) + 1;
    own_sound = capture::WavWriter::create_unnamed(request.path, request.sample_rate, error, frames);
    if (!own_sound) {
      error = said_of(request.path, request.path, error);
      return nullptr;
    }
    sound = own_sound->file_name();
  }
  return std::make_unique<VideoOutput>(request.path, std::move(writer), request.machine, std::move(sound),
                                       std::move(own_sound));
}

}  // namespace host
