/*
 * Turns the picture's colour indices into 32-bit pixels in the caller's buffer and reports the
 * rectangles it touched. Each paint compares the target, the colours and the pixels with those
 * remembered from the paint before, and then takes one of three ways: shrunk for a target smaller
 * than the picture, whole when nothing on the target can be relied on, or only the changed spans.
 * This works only as long as the target still holds what the last paint left there; after a loss
 * the caller has to call repaint_all() first.
 */
#include "host/play/picture_painter.h"

#include <algorithm>
#include <cstring>

namespace host {

namespace {
constexpr int kWidth = emulated::kScreenWidth;
constexpr int kHeight = emulated::kScreenHeight;

// The pitch counts bytes and may be more than the width needs, so the step is made on a byte
// pointer.
uint32_t* row_of(const PixelTarget& target, int y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target.pixels) + static_cast<ptrdiff_t>(y) * target.pitch);
}
}  // namespace

// A target two and a half pictures wide and three high gets min(2, 3) = 2. One narrower than the
// picture divides to 0, which is raised to 1 so that layout() can divide by the scale.
int whole_scale(int width, int height) { return std::max(1, std::min(width / kWidth, height / kHeight)); }

PicturePainter::Layout PicturePainter::layout(const PixelTarget& target) const {
  Layout at{};
  at.scale = whole_scale(target.width, target.height);
  // Only at scale 1 can the picture be larger than the target, and then by
  // whole pixels.
  at.left = (target.width - kWidth * at.scale) / 2;
  at.top = (target.height - kHeight * at.scale) / 2;
  // A target 10 pixels narrower than the picture has scale 1 and left -5, so columns 5 to kWidth -
  // 5 are inside. paint() sends such targets to paint_shrunk(); for the other two ways the clip is
  // the full picture.
  at.first_column = std::max(0, -at.left);
  at.end_column = std::min(kWidth, (target.width - at.left) / at.scale);
  at.first_row = std::max(0, -at.top);
  at.end_row = std::min(kHeight, (target.height - at.top) / at.scale);
  return at;
}

const std::vector<SDL_Rect>& PicturePainter::paint(const emulated::Picture& picture,
                                                   const std::array<uint32_t, 16>& colours, uint32_t black,
                                                   const PixelTarget& target) {
  // The list is a member that is used again, so the reference returned holds good only until the
  // next paint.
  changed_.clear();
  if (target.width <= 0 || target.height <= 0) return changed_;
  // Another address, pitch or size means a buffer that need not hold the last picture, and a
  // comparison with last_pixels_ would leave stale parts standing.
  const bool same_target = target.pixels == last_target_.pixels && target.pitch == last_target_.pitch &&
                           target.width == last_target_.width && target.height == last_target_.height;
  const Layout at = layout(target);
  if (target.width < kWidth || target.height < kHeight)
    paint_shrunk(picture, colours, black, target);
  else if (whole_ || !same_target || colours != last_colours_)
    paint_whole(picture, colours, black, target, at);
  else
    paint_changes(picture, colours, target, at);
  // Remembered after a shrunk paint as well. A window that grows back has a different size, so it
  // is painted whole and not compared.
  whole_ = false;
  last_target_ = target;
  last_colours_ = colours;
  last_pixels_ = picture.pixels;
  return changed_;
}

void PicturePainter::paint_whole(const emulated::Picture& picture, const std::array<uint32_t, 16>& colours,
                                 uint32_t black, const PixelTarget& target, const Layout& at) {
  const int picture_top = at.top + at.first_row * at.scale;
  const int picture_end = at.top + at.end_row * at.scale;
  const int picture_left = at.left + at.first_column * at.scale;
  const int picture_right = at.left + at.end_column * at.scale;
  for (int y = 0; y < target.height; ++y) {
    uint32_t* row = row_of(target, y);
    if (y < picture_top || y >= picture_end) {
      std::fill(row, row + target.width, black);
    } else {
      std::fill(row, row + picture_left, black);
      std::fill(row + picture_right, row + target.width, black);
    }
  }
  for (int y = at.first_row; y < at.end_row; ++y)
    paint_span(picture.pixels.data() + y * kWidth, y, at.first_column, at.end_column, colours, target, at);
  changed_.push_back({0, 0, target.width, target.height});
}

// A window smaller than the picture: the largest picture of its shape that
// fits, each of its pixels the nearest of the picture's, all of it painted.
void PicturePainter::paint_shrunk(const emulated::Picture& picture, const std::array<uint32_t, 16>& colours,
                                  uint32_t black, const PixelTarget& target) {
  // The width is held down by both sides of the target. One as wide as the picture but half as
  // high gives width kWidth / 2, height kHeight / 2, left kWidth / 4 and top 0.
  const int width = std::min(target.width, target.height * kWidth / kHeight);
  const int height = width * kHeight / kWidth;
  const int left = (target.width - width) / 2, top = (target.height - height) / 2;
  for (int y = 0; y < target.height; ++y) {
    uint32_t* row = row_of(target, y);
    // When the height rounds down to 0 every row ends here, so the division by height below is not
    // reached.
    if (y < top || y >= top + height) {
      std::fill(row, row + target.width, black);
      continue;
    }
    const uint8_t* source = picture.pixels.data() + static_cast<ptrdiff_t>((y - top) * kHeight / height) * kWidth;
    std::fill(row, row + left, black);
    for (int x = 0; x < width; ++x) row[left + x] = colours[source[x * kWidth / width] & 15];
    std::fill(row + left + width, row + target.width, black);
  }
  changed_.push_back({0, 0, target.width, target.height});
}

void PicturePainter::paint_changes(const emulated::Picture& picture, const std::array<uint32_t, 16>& colours,
                                   const PixelTarget& target, const Layout& at) {
  // Rows that changed next to each other make one area, as wide as the
  // widest change among them.
  int band_top = -1, band_end = 0, band_left = 0, band_right = 0;
  // Setting band_top back to -1 makes a second call do nothing. The call after the loop is needed
  // for a band that runs to the last row.
  auto close_band = [&] {
    if (band_top < 0) return;
    changed_.push_back({at.left + band_left * at.scale, at.top + band_top * at.scale,
                        (band_right - band_left) * at.scale, (band_end - band_top) * at.scale});
    band_top = -1;
  };
  const int from = at.first_column, to = at.end_column;
  for (int y = at.first_row; y < at.end_row; ++y) {
    const uint8_t* now = picture.pixels.data() + y * kWidth;
    const uint8_t* was = last_pixels_.data() + y * kWidth;
    if (std::memcmp(now + from, was + from, static_cast<size_t>(to - from)) == 0) {
      close_band();
      continue;
    }
    // The row is known to differ somewhere, which is what stops both searches inside it. Changes
    // at columns 10 and 20 give first 10 and end 21.
    int first = from, end = to;
    while (now[first] == was[first]) ++first;
    while (now[end - 1] == was[end - 1]) --end;
    // Only this row's own span is written. The band reported may be wider, but the pixels there
    // are already right from earlier paints.
    paint_span(now, y, first, end, colours, target, at);
    if (band_top < 0) {
      band_top = y;
      band_left = first;
      band_right = end;
    } else {
      band_left = std::min(band_left, first);
      band_right = std::max(band_right, end);
    }
    band_end = y + 1;
  }
  close_band();
}

void PicturePainter::paint_span(const uint8_t* values, int y, int from, int to, const std::array<uint32_t, 16>& colours,
                                const PixelTarget& target, const Layout& at) {
  const int s = at.scale;
  const int first_line = at.top + y * s;
  uint32_t* out = row_of(target, first_line) + (at.left + from * s);
  if (s == 1) {
    for (int x = from; x < to; ++x) *out++ = colours[values[x] & 15];
    return;
  }
  uint32_t* at_pixel = out;
  for (int x = from; x < to; ++x) {
    const uint32_t colour = colours[values[x] & 15];
    for (int k = 0; k < s; ++k) *at_pixel++ = colour;
  }
  // The first line is finished and then copied to the s - 1 lines below it. At scale 3, columns 10
  // to 12 (end not included) make 6 pixels, 24 bytes, copied twice.
  const size_t bytes = static_cast<size_t>(to - from) * s * sizeof(uint32_t);
  for (int line = 1; line < s; ++line) std::memcpy(row_of(target, first_line + line) + (at.left + from * s), out, bytes);
}

}  // namespace host
