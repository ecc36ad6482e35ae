/*
 * Keeps a copy of the picture that comes with the frame marked last, and writes it as a PNG only
 * when the run finishes.
 */
#include <memory>

#include "host/capture/png_writer.h"
#include "host/native/outputs.h"

namespace host {

namespace {

class ScreenshotOutput : public Output {
 public:
  explicit ScreenshotOutput(std::string path) : path_(std::move(path)) {}

  PicturesWanted pictures() const override { return PicturesWanted::kLast; }
  void picture(const Frame& frame, const emulated::Picture& picture) override {
    if (!frame.last) return;
    if (!last_) last_ = std::make_unique<emulated::Picture>();
    *last_ = picture;
  }
  std::string finish(uint64_t) override {
    // Still null when no frame marked last brought a picture: no file is written and this message
    // is the result.
    if (!last_) return "no picture for " + path_ + ": the intro never showed one";
    return write_png(path_, *last_);
  }

 private:
  std::string path_;
  std::unique_ptr<emulated::Picture> last_;
};

}  // namespace

std::unique_ptr<Output> make_screenshot_output(const OutputRequest& request, std::string&) {
  return std::make_unique<ScreenshotOutput>(request.path);
}

}  // namespace host
