// The video's frames: each colour's YUV form decodes back within one of 255
// in every channel, and the enlarged picture's planes carry one source
// pixel in each 2 x 2 block.
#include "host/capture/video_frames.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using host::capture::decode_yuv;
using host::capture::nearest_yuv;
using host::capture::VideoFrames;

// What the DAC makes of a 6-bit value.
uint8_t dac(int level) { return static_cast<uint8_t>(level * 4 + level / 16); }

TEST(VideoFrames, EveryDacColourOfAPrimaryOrGreyComesBackWithinOne) {
  int worst = 0;
  for (int level = 0; level < 64; ++level)
    for (const std::array<uint8_t, 3> rgb : {std::array<uint8_t, 3>{dac(level), dac(level), dac(level)},
                                             std::array<uint8_t, 3>{dac(level), 0, 0},
                                             std::array<uint8_t, 3>{0, dac(level), 0},
                                             std::array<uint8_t, 3>{0, 0, dac(level)},
                                             std::array<uint8_t, 3>{dac(level), dac(63 - level), dac(level / 2)}}) {
      const auto back = decode_yuv(nearest_yuv(rgb));
      for (size_t i = 0; i < 3; ++i) worst = std::max(worst, std::abs(int{back[i]} - int{rgb[i]}));
    }
  EXPECT_LE(worst, 1);
  // Black and white exactly, at the ends of the limited range.
  EXPECT_EQ(nearest_yuv({0, 0, 0}).y, 16);
  EXPECT_EQ(nearest_yuv({255, 255, 255}).y, 235);
}

emulated::Picture checkerboard() {
  emulated::Picture picture{};
  for (int i = 0; i < 16; ++i) picture.palette[i] = {dac(i * 4), dac(63 - i * 4), dac(i * 2)};
  for (int y = 0; y < emulated::kScreenHeight; ++y)
    for (int x = 0; x < emulated::kScreenWidth; ++x)
      picture.pixels[static_cast<size_t>(y) * emulated::kScreenWidth + x] = static_cast<uint8_t>((x + 3 * y) % 16);
  return picture;
}

TEST(VideoFrames, AtTwiceTheSizeEachColourSampleIsItsPixelsOwn) {
  const auto picture = checkerboard();
  VideoFrames frames(2);
  ASSERT_EQ(frames.width(), 1280);
  const auto& planes = frames.yuv420(picture);
  ASSERT_EQ(planes.size(), 1280u * 960 * 3 / 2);
  const size_t luma = 1280u * 960, chroma = 640u * 480;
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; x += 5) {
      const auto expected = nearest_yuv(picture.palette[picture.pixels[static_cast<size_t>(y) * 640 + x]]);
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) EXPECT_EQ(planes[static_cast<size_t>(2 * y + j) * 1280 + 2 * x + i], expected.y);
      EXPECT_EQ(planes[luma + static_cast<size_t>(y) * 640 + x], expected.u);
      EXPECT_EQ(planes[luma + chroma + static_cast<size_t>(y) * 640 + x], expected.v);
    }
  const auto& rgb = frames.rgb(picture);
  ASSERT_EQ(rgb.size(), 1280u * 960 * 3);
  EXPECT_EQ(rgb[3 * (1280u * 3 + 5)], picture.palette[picture.pixels[640 + 2]][0]);
}

// A run of frames through one VideoFrames gives the planes each frame gives
// alone: changed pixels at the edges of the runs it redraws, a colour
// changed in the palette, and a picture after the RGB form of another.
TEST(VideoFrames, EachFrameOfARunIsWhatItWouldBeAlone) {
  VideoFrames run(2);
  auto picture = checkerboard();
  run.yuv420(picture);
  std::vector<emulated::Picture> frames;
  for (const size_t at : {size_t{0}, size_t{31}, size_t{32}, size_t{640 * 240 + 639}, size_t{640 * 480 - 1}}) {
    picture.pixels[at] = static_cast<uint8_t>((picture.pixels[at] + 5) % 16);
    frames.push_back(picture);
  }
  picture.palette[3] = {dac(63), dac(0), dac(63)};
  frames.push_back(picture);
  picture.pixels[7] = 15;
  frames.push_back(picture);
  for (size_t k = 0; k < frames.size(); ++k) {
    if (k + 1 == frames.size()) run.rgb(checkerboard());
    VideoFrames alone(2);
    EXPECT_EQ(run.yuv420(frames[k]), alone.yuv420(frames[k])) << "frame " << k;
  }
}

TEST(VideoFrames, AtAnOddSizeASeamsColourSampleIsTheMeanOfItsPixels) {
  const auto picture = checkerboard();
  VideoFrames frames(3);
  const auto& planes = frames.yuv420(picture);
  ASSERT_EQ(planes.size(), 1920u * 1440 * 3 / 2);
  // Colour sample (1, 0) covers enlarged columns 2 and 3: source pixels 0
  // and 1 of rows 0 (enlarged rows 0 and 1).
  const auto a = nearest_yuv(picture.palette[picture.pixels[0]]);
  const auto b = nearest_yuv(picture.palette[picture.pixels[1]]);
  EXPECT_EQ(planes[1920u * 1440 + 1], (2 * a.u + 2 * b.u + 2) / 4);
}

}  // namespace
