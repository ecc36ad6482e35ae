#include <unistd.h>

#include <memory>

#include "host/capture/video_writer.h"
#include "host/core/outputs.h"

namespace host {

namespace {

class VideoOutput : public Output {
 public:
  VideoOutput(std::unique_ptr<capture::VideoWriter> writer, const emulated::Machine& machine, std::string sound,
              bool owned)
      : writer_(std::move(writer)), machine_(machine), sound_(std::move(sound)), owned_(owned) {}
  ~VideoOutput() override { remove_own_sound(); }
  VideoOutput(const VideoOutput&) = delete;
  VideoOutput& operator=(const VideoOutput&) = delete;

  PicturesWanted pictures() const override { return PicturesWanted::kEvery; }

  // The picture stands for every frame period up to its time, as the sound
  // counts time: a backend that shows fewer frames than there were ticks
  // still gets a video of the sound's length.
  void picture(const Frame& frame, const emulated::Picture& picture) override {
    const long due = static_cast<long>(frame.time / machine_.program_tick_period()) + 1;
    for (; added_ < due; ++added_) writer_->add_frame(picture);
  }

  // Runs after the WAV output has closed the sound it takes.
  std::string finish(uint64_t) override {
    const std::string error = writer_->finish(writer_->is_gif() ? "" : sound_);
    remove_own_sound();
    return error;
  }

 private:
  void remove_own_sound() {
    if (owned_ && !sound_.empty()) unlink(sound_.c_str());
    owned_ = false;
  }

  std::unique_ptr<capture::VideoWriter> writer_;
  const emulated::Machine& machine_;
  std::string sound_;
  bool owned_;
  long added_ = 0;
};

}  // namespace

std::unique_ptr<Output> make_video_output(const std::string& path, int scale, const emulated::Machine& machine,
                                          const std::string& sound, bool owned, std::string& error) {
  auto writer = capture::VideoWriter::open(path, scale, error);
  if (!writer) return nullptr;
  return std::make_unique<VideoOutput>(std::move(writer), machine, sound, owned);
}

}  // namespace host
