/*
 * Collects a run's last picture and its sound in a PageDownloads that the caller owns, and encodes
 * them as PNG and WAV only on request. New data clears the matching file, and an empty file is the
 * sign that it must be encoded again. The outputs hold just a reference, so the PageDownloads must
 * outlive them.
 */
#include "host/web/page_outputs.h"

#include <cstring>

#include "formats/png_encoder.h"
#include "formats/wav_format.h"

namespace host::web {

namespace {

class PagePicture : public Output {
 public:
  explicit PagePicture(PageDownloads& downloads) : downloads_(downloads) {}
  PicturesWanted pictures() const override { return PicturesWanted::kLast; }
  void picture(const Frame& frame, const emulated::Picture& picture) override {
    if (!frame.last) return;
    if (!downloads_.picture) downloads_.picture = std::make_unique<emulated::Picture>();
    *downloads_.picture = picture;
    downloads_.png.clear();
  }
  std::string finish(uint64_t) override { return downloads_.picture ? "" : "the intro never showed a picture"; }

 private:
  PageDownloads& downloads_;
};

class PageSound : public Output {
 public:
  explicit PageSound(PageDownloads& downloads) : downloads_(downloads) {}
  bool wants_sound() const override { return true; }
  void sound(const int16_t* stereo, size_t frames) override {
    // A frame is two samples, so 512 frames append 1024 values.
    downloads_.sound.insert(downloads_.sound.end(), stereo, stereo + 2 * frames);
    downloads_.wav.clear();
  }
  std::string finish(uint64_t) override { return ""; }

 private:
  PageDownloads& downloads_;
};

}  // namespace

std::unique_ptr<Output> make_page_picture(PageDownloads& downloads) { return std::make_unique<PagePicture>(downloads); }
std::unique_ptr<Output> make_page_sound(PageDownloads& downloads) { return std::make_unique<PageSound>(downloads); }

const std::vector<uint8_t>& picture_png(PageDownloads& downloads) {
  // The page fetches the address and the size in separate calls; keeping the file makes both
  // describe the same bytes. With no picture kept, the result is empty.
  if (downloads.png.empty() && downloads.picture)
    downloads.png = formats::indexed_png(downloads.picture->pixels, emulated::kScreenWidth, emulated::kScreenHeight,
                                         downloads.picture->palette);
  return downloads.png;
}

const std::vector<uint8_t>& sound_wav(PageDownloads& downloads, uint32_t rate) {
  // The rate counts only when the file is built. With no sound kept, the file is a header alone.
  if (downloads.wav.empty()) {
    // The header takes bytes, not frames: 44100 stereo frames are 88200 samples, or 176400 bytes.
    const size_t bytes = downloads.sound.size() * sizeof(int16_t);
    const auto header = formats::wav_header(rate, bytes);
    downloads.wav.assign(header.begin(), header.end());
    downloads.wav.resize(header.size() + bytes);
    // WAV is little-endian, as WebAssembly is.
    std::memcpy(downloads.wav.data() + header.size(), downloads.sound.data(), bytes);
  }
  return downloads.wav;
}

}  // namespace host::web
