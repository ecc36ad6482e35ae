// The outputs of a browser build: no files. The screenshot and the sound
// stay in memory for the page; the others have nowhere to go in a page,
// which never asks for them.
#include "host/web/page_outputs.h"

#include "host/capture/output_file.h"
#include "host/capture/video_writer.h"
#include "host/core/outputs.h"

namespace host {

namespace web {

PageDownloads& page_downloads() {
  static PageDownloads downloads;
  return downloads;
}

}  // namespace web

namespace {

class PagePicture : public Output {
 public:
  PicturesWanted pictures() const override { return PicturesWanted::kLast; }
  void picture(const Frame& frame, const emulated::Picture& picture) override {
    if (!frame.last) return;
    auto& kept = web::page_downloads().picture;
    if (!kept) kept = std::make_unique<emulated::Picture>();
    *kept = picture;
  }
  std::string finish(uint64_t) override { return web::page_downloads().picture ? "" : "the intro never showed a picture"; }
};

class PageSound : public Output {
 public:
  bool wants_sound() const override { return true; }
  void sound(const int16_t* stereo, size_t frames) override {
    web::page_downloads().sound.insert(web::page_downloads().sound.end(), stereo, stereo + 2 * frames);
  }
  std::string finish(uint64_t) override { return ""; }
};

class Nowhere : public Output {
 public:
  explicit Nowhere(std::string what) : what_(std::move(what)) {}
  std::string finish(uint64_t) override { return "a web page writes no " + what_; }

 private:
  std::string what_;
};

}  // namespace

std::unique_ptr<Output> make_screenshot_output(const std::string&) { return std::make_unique<PagePicture>(); }

std::unique_ptr<Output> make_wav_output(const std::string&, uint32_t, std::string&) {
  return std::make_unique<PageSound>();
}

std::unique_ptr<Output> make_memory_dump_output(const std::string&, const emulated::Machine&) {
  return std::make_unique<Nowhere>("memory dump");
}

std::unique_ptr<Output> make_midi_capture_output(const std::string&, const emulated::Machine&) {
  return std::make_unique<Nowhere>("MIDI capture");
}

std::unique_ptr<Output> make_opl_capture_output(const std::string&) {
  return std::make_unique<Nowhere>("OPL capture");
}

std::unique_ptr<Output> make_vgm_capture_output(const std::string&, const emulated::Machine&) {
  return std::make_unique<Nowhere>("VGM capture");
}

std::unique_ptr<Output> make_video_output(const std::string&, int, const emulated::Machine&, const std::string&, bool,
                                          std::string& error) {
  error = "a web page records no video";
  return nullptr;
}

namespace capture {

// A page records no video: no name is a video's, and only a video's own
// sound track would ask for a temporary name.
bool is_video_name(const std::string&) { return false; }
bool video_has_sound(const std::string&) { return false; }
std::string temporary_name_beside(const std::string& path) { return path + ".part"; }

}  // namespace capture

}  // namespace host
