// The emulated VGA's pictures as the frames a video encoder takes, enlarged
// a whole number of times by repeating pixels.
//
// Planar YUV 4:2:0 (BT.601, limited range), the form every player decodes:
// each palette colour gets the YUV values that decode back nearest to it,
// and at an even scale each 2 x 2 block of the enlarged picture is one
// source pixel, so its one colour sample is that pixel's own colour. At an
// odd scale a colour sample at the seam between two pixels is their mean.
//
// Packed RGB, for the lossless file.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/emulated/vga.h"

namespace host::capture {

struct Yuv {
  uint8_t y, u, v;
};

// The BT.601 limited-range YUV whose decoding comes nearest to `rgb`.
Yuv nearest_yuv(const std::array<uint8_t, 3>& rgb);
// What a player shows for that YUV: BT.601, limited range.
std::array<uint8_t, 3> decode_yuv(Yuv yuv);

class VideoFrames {
 public:
  explicit VideoFrames(int scale) : scale_(scale) {}
  int width() const { return emulated::kScreenWidth * scale_; }
  int height() const { return emulated::kScreenHeight * scale_; }

  // The Y plane, then U, then V, each colour plane half as wide and high.
  const std::vector<uint8_t>& yuv420(const emulated::Picture& picture);
  // Red, green, blue for each pixel.
  const std::vector<uint8_t>& rgb(const emulated::Picture& picture);

 private:
  int scale_;
  std::array<std::array<uint8_t, 3>, 16> palette_{};
  std::array<Yuv, 16> yuv_{};
  bool have_palette_ = false;
  // The picture that out_ holds as YUV, for drawing only what changed.
  std::vector<uint8_t> before_;
  bool have_before_ = false;
  std::vector<uint8_t> out_;
};

}  // namespace host::capture
