/*
 * Turns 16-colour indexed pictures into whole-number enlargements, as planar YUV 4:2:0 or packed
 * RGB. For YUV, a new palette is first converted colour by colour through a small search, and
 * pixels then need only table lookups. An even scale redraws just the runs that differ from the
 * picture already in the output buffer; an odd scale redraws everything and averages the colour
 * samples. Both public conversions share that one buffer, so RGB output cancels the record of what
 * it holds as YUV.
 */
#include "host/capture/video_frames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace host::capture {

namespace {

constexpr int kWidth = emulated::kScreenWidth;
constexpr int kHeight = emulated::kScreenHeight;

// Rounds first and clamps before narrowing, so -0.97 becomes 0 and 255.6 becomes 255 instead of
// wrapping round.
uint8_t to_byte(double value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

// Source pixels through a 16-entry table, each repeated `Times` times.
// With the count known the copies are a few stores; a run-time count made
// the compiler call memset for every pixel.
template <int Times>
void enlarge_run_by(const uint8_t* pixels, int count, const uint8_t* table, uint8_t* out) {
  for (int x = 0; x < count; ++x, out += Times) {
    // The mask keeps the lookup inside the 16 entries, whatever the upper four bits of a pixel
    // hold.
    const uint8_t value = table[pixels[x] & 0x0F];
    for (int copy = 0; copy < Times; ++copy) out[copy] = value;
  }
}

void enlarge_run(const uint8_t* pixels, int count, const uint8_t* table, int times, uint8_t* out) {
  // Luma arrives here with the full scale and chroma with half of it, so at scale 8 luma takes the
  // default branch and chroma the case for 4.
  switch (times) {
    case 1: return enlarge_run_by<1>(pixels, count, table, out);
    case 2: return enlarge_run_by<2>(pixels, count, table, out);
    case 3: return enlarge_run_by<3>(pixels, count, table, out);
    case 4: return enlarge_run_by<4>(pixels, count, table, out);
    default:
      for (int x = 0; x < count; ++x, out += times) std::memset(out, table[pixels[x] & 0x0F], times);
  }
}

void enlarge_row(const uint8_t* pixels, const uint8_t* table, int times, uint8_t* out) {
  enlarge_run(pixels, kWidth, table, times, out);
}

// From one frame to the next only the falling grains and the typed letters
// change: at an even scale the planes of the frame before are kept, and a
// run of pixels is drawn again only where it differs.
constexpr int kRun = 32;
// The redraw loop compares and draws whole runs, so a remainder would make the last one read and
// write past its row.
static_assert(kWidth % kRun == 0);

// The largest difference in any one channel after decoding. Pure red (255, 0, 0) rounds to YUV 81,
// 90, 240, which decodes to 254, 0, 0: an error of 1.
int worst_error(Yuv yuv, const std::array<uint8_t, 3>& rgb) {
  const auto back = decode_yuv(yuv);
  int worst = 0;
  for (size_t i = 0; i < 3; ++i) worst = std::max(worst, std::abs(int{back[i]} - int{rgb[i]}));
  return worst;
}

}  // namespace

std::array<uint8_t, 3> decode_yuv(Yuv yuv) {
  const double y = 255.0 / 219 * (yuv.y - 16);
  const double u = 255.0 / 224 * (yuv.u - 128);
  const double v = 255.0 / 224 * (yuv.v - 128);
  return {to_byte(y + 1.402 * v), to_byte(y - 0.344136 * u - 0.714136 * v), to_byte(y + 1.772 * u)};
}

// Rounding each component alone can add up to a visible error, since one step of U moves blue by
// about 2. All 125 combinations within two steps are therefore decoded and compared.
Yuv nearest_yuv(const std::array<uint8_t, 3>& rgb) {
  const double r = rgb[0], g = rgb[1], b = rgb[2];
  const double y = 16 + 219 * (0.299 * r + 0.587 * g + 0.114 * b) / 255;
  const double u = 128 + 224 * (-0.168736 * r - 0.331264 * g + 0.5 * b) / 255;
  const double v = 128 + 224 * (0.5 * r - 0.418688 * g - 0.081312 * b) / 255;
  // The rounded values, or a neighbour whose decoding is nearer.
  Yuv best{to_byte(y), to_byte(u), to_byte(v)};
  int best_error = worst_error(best, rgb);
  for (int dy = -2; dy <= 2; ++dy)
    for (int du = -2; du <= 2; ++du)
      for (int dv = -2; dv <= 2; ++dv) {
        const Yuv candidate{to_byte(std::round(y) + dy), to_byte(std::round(u) + du), to_byte(std::round(v) + dv)};
        // The rounded start needs no such check: the formulas keep any byte input within 16 to 235
        // for Y and 16 to 240 for U and V.
        if (candidate.y < 16 || candidate.y > 235 || candidate.u < 16 || candidate.u > 240 || candidate.v < 16 ||
            candidate.v > 240)
          continue;
        const int error = worst_error(candidate, rgb);
        // Strictly less, so on a tie the earlier choice stays, beginning with the plain rounded
        // values.
        if (error < best_error) {
          best = candidate;
          best_error = error;
        }
      }
  return best;
}

// The result refers to the object's own buffer, and the next call to either conversion on the same
// object overwrites it.
const std::vector<uint8_t>& VideoFrames::yuv420(const emulated::Picture& picture) {
  if (!have_palette_ || picture.palette != palette_) {
    palette_ = picture.palette;
    for (size_t i = 0; i < 16; ++i) yuv_[i] = nearest_yuv(palette_[i]);
    have_palette_ = true;
    // Runs are compared by colour index, so equal indexes under a new palette would otherwise keep
    // their old colours.
    have_before_ = false;
  }
  const int w = width(), h = height();
  // With the size unchanged this keeps the contents, which the skipped runs below depend on.
  out_.resize(static_cast<size_t>(w) * h * 3 / 2);
  uint8_t* luma = out_.data();
  uint8_t* u_plane = luma + static_cast<size_t>(w) * h;
  uint8_t* v_plane = u_plane + static_cast<size_t>(w / 2) * (h / 2);
  uint8_t ys[16], us[16], vs[16];
  for (size_t i = 0; i < 16; ++i) ys[i] = yuv_[i].y, us[i] = yuv_[i].u, vs[i] = yuv_[i].v;
  const int cw = w / 2, ch = h / 2;
  if (scale_ % 2 == 0) {
    // Each colour sample lies inside one source pixel.
    const int per_pixel = scale_ / 2;
    for (int row = 0; row < kHeight; ++row) {
      const size_t source = static_cast<size_t>(row) * kWidth;
      for (int x = 0; x < kWidth; x += kRun) {
        const uint8_t* pixels = &picture.pixels[source + x];
        if (have_before_ && std::memcmp(pixels, &before_[source + x], kRun) == 0) continue;
        uint8_t* first = luma + static_cast<size_t>(row) * scale_ * w + static_cast<size_t>(x) * scale_;
        enlarge_run(pixels, kRun, ys, scale_, first);
        for (int copy = 1; copy < scale_; ++copy) std::memcpy(first + static_cast<size_t>(copy) * w, first, kRun * scale_);
        // At scale 2, source row 1 and x 32 start at luma row 2, column 64, but at chroma row 1,
        // column 32.
        const size_t at = static_cast<size_t>(row) * per_pixel * cw + static_cast<size_t>(x) * per_pixel;
        enlarge_run(pixels, kRun, us, per_pixel, u_plane + at);
        enlarge_run(pixels, kRun, vs, per_pixel, v_plane + at);
        for (int copy = 1; copy < per_pixel; ++copy) {
          const size_t down = static_cast<size_t>(copy) * cw;
          std::memcpy(u_plane + at + down, u_plane + at, kRun * per_pixel);
          std::memcpy(v_plane + at + down, v_plane + at, kRun * per_pixel);
        }
      }
    }
    // Recorded only after every run has been compared, so that it matches what the buffer now
    // holds.
    before_.assign(picture.pixels.begin(), picture.pixels.end());
    have_before_ = true;
    return out_;
  }
  // One enlarged row for each source row, repeated.
  for (int row = 0; row < kHeight; ++row) {
    uint8_t* first = luma + static_cast<size_t>(row) * scale_ * w;
    enlarge_row(&picture.pixels[static_cast<size_t>(row) * kWidth], ys, scale_, first);
    for (int copy = 1; copy < scale_; ++copy) std::memcpy(first + static_cast<size_t>(copy) * w, first, w);
  }
  auto index = [&](int x, int y) {
    return picture.pixels[static_cast<size_t>(y / scale_) * kWidth + static_cast<size_t>(x / scale_)] & 0x0F;
  };
  for (int cy = 0; cy < ch; ++cy)
    for (int cx = 0; cx < cw; ++cx) {
      int u = 0, v = 0;
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
          // At scale 3, chroma column 1 covers enlarged columns 2 and 3, which come from source
          // pixels 0 and 1.
          const int k = index(2 * cx + i, 2 * cy + j);
          u += us[k];
          v += vs[k];
        }
      const size_t at = static_cast<size_t>(cy) * cw + cx;
      // Adding 2 rounds the mean to nearest: 90, 90, 91 and 91 sum to 362 and give 91, not 90.
      u_plane[at] = static_cast<uint8_t>((u + 2) / 4);
      v_plane[at] = static_cast<uint8_t>((v + 2) / 4);
    }
  return out_;
}

const std::vector<uint8_t>& VideoFrames::rgb(const emulated::Picture& picture) {
  // The buffer is about to hold RGB, so the next YUV call must draw every run. The converted
  // palette stays valid.
  have_before_ = false;
  const int w = width(), h = height();
  const size_t row_bytes = static_cast<size_t>(w) * 3;
  out_.resize(row_bytes * h);
  for (int row = 0; row < kHeight; ++row) {
    uint8_t* first = out_.data() + static_cast<size_t>(row) * scale_ * row_bytes;
    uint8_t* out = first;
    const uint8_t* pixels = &picture.pixels[static_cast<size_t>(row) * kWidth];
    for (int x = 0; x < kWidth; ++x) {
      const auto& colour = picture.palette[pixels[x] & 0x0F];
      for (int copy = 0; copy < scale_; ++copy, out += 3) std::copy_n(colour.data(), 3, out);
    }
    // Only the first of the enlarged rows is built pixel by pixel; the others are copies of it.
    for (int copy = 1; copy < scale_; ++copy) std::copy_n(first, row_bytes, first + copy * row_bytes);
  }
  return out_;
}

}  // namespace host::capture
