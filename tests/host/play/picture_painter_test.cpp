// The window's own pixels painted by the processor: the picture centred at
// its whole scale in every size of window (cropped in one smaller than the
// picture), and after the first paint only what changed, every written
// pixel inside an area the painter reports (the areas are all that reach
// the screen).
#include "host/play/picture_painter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::PicturePainter;
using host::PixelTarget;

constexpr uint32_t kBlack = 0;
constexpr uint32_t kGarbage = 0x5A5A5A5Au;
constexpr int kPadding = 3;  // pixels past each row's end, never written

std::array<uint32_t, 16> some_colours(uint32_t base) {
  std::array<uint32_t, 16> colours{};
  for (uint32_t v = 0; v < 16; ++v) colours[v] = base + v * 0x00010307u;
  return colours;
}

emulated::Picture varied_picture() {
  emulated::Picture picture{};
  for (int y = 0; y < emulated::kScreenHeight; ++y)
    for (int x = 0; x < emulated::kScreenWidth; ++x)
      picture.pixels[static_cast<size_t>(y) * 640 + x] = static_cast<uint8_t>((x * 7 + y * 13 + (x * y) % 5) % 16);
  return picture;
}

void set(emulated::Picture& picture, int x, int y) {
  uint8_t& value = picture.pixels[static_cast<size_t>(y) * 640 + x];
  value = static_cast<uint8_t>((value + 5) % 16);
}

// A window of `width` x `height` pixels and where the picture must land:
// at a whole scale, or (scale 0) shrunk whole into a smaller window.
struct Size {
  int width, height, scale, left, top;
};
const Size kSizes[] = {
    {640, 480, 1, 0, 0},      {1280, 960, 2, 0, 0},  {1300, 1000, 2, 10, 20}, {1921, 1443, 3, 0, 1},
    {1279, 960, 1, 319, 240}, {600, 400, 0, 33, 0},  {641, 479, 0, 1, 0},     {320, 240, 0, 0, 0},
};

class Canvas {
 public:
  explicit Canvas(const Size& size)
      : size_(size), stride_(size.width + kPadding), pixels_(static_cast<size_t>(stride_) * size.height, kGarbage) {}
  PixelTarget target() {
    return {pixels_.data(), stride_ * static_cast<int>(sizeof(uint32_t)), size_.width, size_.height};
  }
  uint32_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * stride_ + x]; }
  void scribble() { std::fill(pixels_.begin(), pixels_.end(), kGarbage); }

  // What the window must show, worked out pixel by pixel.
  uint32_t expected(const emulated::Picture& picture, const std::array<uint32_t, 16>& colours, int x, int y) const {
    const int px = x - size_.left, py = y - size_.top;
    if (size_.scale == 0) {
      // The picture's shape, as wide as fits: 533 x 399 in 600 x 400.
      const int width = std::min(size_.width, size_.height * 4 / 3), height = width * 3 / 4;
      if (px < 0 || py < 0 || px >= width || py >= height) return kBlack;
      return colours[picture.pixels[static_cast<size_t>(py * 480 / height) * 640 + px * 640 / width]];
    }
    if (px < 0 || py < 0 || px >= 640 * size_.scale || py >= 480 * size_.scale) return kBlack;
    return colours[picture.pixels[static_cast<size_t>(py / size_.scale) * 640 + px / size_.scale]];
  }
  // The first wrong pixel, or "" when the canvas shows the picture and the
  // padding is untouched.
  std::string check(const emulated::Picture& picture, const std::array<uint32_t, 16>& colours) const {
    for (int y = 0; y < size_.height; ++y) {
      for (int x = 0; x < size_.width; ++x)
        if (at(x, y) != expected(picture, colours, x, y))
          return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(at(x, y)) +
                 ", not " + std::to_string(expected(picture, colours, x, y));
      for (int x = size_.width; x < stride_; ++x)
        if (at(x, y) != kGarbage) return "the padding of row " + std::to_string(y) + " was written";
    }
    return "";
  }
  std::vector<uint32_t> copy() const { return pixels_; }
  const Size& size() const { return size_; }
  int stride() const { return stride_; }

 private:
  Size size_;
  int stride_;
  std::vector<uint32_t> pixels_;
};

std::string name(const Size& size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

bool whole(const std::vector<SDL_Rect>& areas, const Size& size) {
  return areas.size() == 1 && areas[0].x == 0 && areas[0].y == 0 && areas[0].w == size.width && areas[0].h == size.height;
}

TEST(PicturePainter, TheFirstPaintCentresThePictureAtItsWholeScaleOnBlack) {
  const auto picture = varied_picture();
  const auto colours = some_colours(0x00102030u);
  for (const Size& size : kSizes) {
    EXPECT_EQ(host::whole_scale(size.width, size.height), std::max(1, size.scale)) << name(size);
    Canvas canvas(size);
    PicturePainter painter;
    const auto areas = painter.paint(picture, colours, kBlack, canvas.target());
    EXPECT_TRUE(whole(areas, size)) << name(size);
    EXPECT_EQ(canvas.check(picture, colours), "") << name(size);
  }
}

TEST(PicturePainter, ThenOnlyChangedPixelsAreWrittenEachInsideAReportedArea) {
  const auto before = varied_picture();
  auto after = before;
  // The corners, a run, a short column and a lone pixel.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}})
    set(after, x, y);
  for (int x = 200; x < 260; ++x) set(after, x, 100);
  for (int y = 300; y < 303; ++y) set(after, 5, y);
  const auto colours = some_colours(0x00400000u);
  for (const Size& size : kSizes) {
    // A shrunk picture is painted whole each time.
    if (size.scale == 0) continue;
    Canvas canvas(size);
    PicturePainter painter;
    painter.paint(before, colours, kBlack, canvas.target());
    const auto earlier = canvas.copy();
    const auto areas = painter.paint(after, colours, kBlack, canvas.target());
    EXPECT_EQ(canvas.check(after, colours), "") << name(size);
    long covered = 0;
    for (const SDL_Rect& area : areas) {
      EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.w > 0 && area.h > 0 && area.x + area.w <= size.width &&
                  area.y + area.h <= size.height)
          << name(size) << ": area " << area.x << "," << area.y << " " << area.w << "x" << area.h;
      covered += static_cast<long>(area.w) * area.h;
    }
    EXPECT_LT(covered, static_cast<long>(size.width) * size.height / 10) << name(size);
    auto reported = [&](int x, int y) {
      for (const SDL_Rect& area : areas)
        if (x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h) return true;
      return false;
    };
    int unreported = 0;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x)
        if (canvas.at(x, y) != earlier[static_cast<size_t>(y) * canvas.stride() + x] && !reported(x, y)) ++unreported;
    EXPECT_EQ(unreported, 0) << name(size);

    // The same picture once more: nothing to write or send.
    EXPECT_TRUE(painter.paint(after, colours, kBlack, canvas.target()).empty()) << name(size);
  }
}

TEST(PicturePainter, NewColoursANewTargetOrLostPixelsPaintItAll) {
  const auto picture = varied_picture();
  const auto colours = some_colours(0x00102030u);
  const auto faded = some_colours(0x00080810u);
  Canvas canvas(kSizes[2]);
  PicturePainter painter;
  painter.paint(picture, colours, kBlack, canvas.target());

  EXPECT_TRUE(whole(painter.paint(picture, faded, kBlack, canvas.target()), canvas.size()));
  EXPECT_EQ(canvas.check(picture, faded), "");

  canvas.scribble();
  painter.repaint_all();
  EXPECT_TRUE(whole(painter.paint(picture, faded, kBlack, canvas.target()), canvas.size()));
  EXPECT_EQ(canvas.check(picture, faded), "");

  Canvas resized(kSizes[5]);
  EXPECT_TRUE(whole(painter.paint(picture, faded, kBlack, resized.target()), resized.size()));
  EXPECT_EQ(resized.check(picture, faded), "");
}

}  // namespace
