/*
 * Resamples a coverage image into a grey box by area averaging, giving each source column its own
 * output width. column_widths measures the ink in each column and shares out the width: solid
 * columns stay near the stem scale, emptier ones take up the difference. fit_to_box then lays the
 * columns side by side and spreads their pixels over the box pixels they overlap. The shape needs
 * at least one row, since both functions divide by its height.
 */
#include "fit.h"

#include <algorithm>

namespace fontgen {
namespace {

// Output width of each source column, summing to `width`.
std::vector<double> column_widths(const Coverage& shape, int width, int height,
                                  const FitOptions& options) {
  const double even_scale = static_cast<double>(height) / shape.height();
  const size_t columns = static_cast<size_t>(shape.width());
  std::vector<double> stretch(columns);
  double total_stretch = 0, max_stretch = 0;
  for (size_t x = 0; x < columns; ++x) {
    double ink = 0;
    for (int y = 0; y < shape.height(); ++y) ink += shape.at(static_cast<int>(x), y);
    stretch[x] = options.even ? 0.0 : 1.0 - ink / shape.height();
    total_stretch += stretch[x];
    max_stretch = std::max(max_stretch, stretch[x]);
  }
  const double base = options.even ? 1.0 : options.stem_scale;
  const double natural = base * static_cast<double>(columns);
  const double target = width / even_scale;
  // Counted in source columns: 240 rows fitted to 20, and 200 columns to 20, make the target 240.
  // With 100 solid and 100 half-inked columns, k = (240 - 170) / 50 = 1.4, so they get 0.85 and
  // 1.55.
  double k = total_stretch > 0 ? (target - natural) / total_stretch : 0;
  // Never squeeze a column below a third of its share.
  const double lowest = 0.3;
  // Without this floor a narrow box could push the emptiest columns to negative widths. Once it
  // applies, the sum exceeds the target and the scaling below shrinks all columns, stems included.
  if (max_stretch > 0) k = std::max(k, (lowest - base) / max_stretch);
  std::vector<double> widths(columns);
  double sum = 0;
  for (size_t x = 0; x < columns; ++x) {
    widths[x] = base + k * stretch[x];
    sum += widths[x];
  }
  for (double& w : widths) w *= width / sum;
  return widths;
}

}  // namespace

GreyBox fit_to_box(const Coverage& shape, int width, int height, const FitOptions& options) {
  const std::vector<double> widths = column_widths(shape, width, height, options);
  const double row_height = static_cast<double>(height) / shape.height();  // in box rows
  GreyBox box(static_cast<size_t>(height), std::vector<float>(static_cast<size_t>(width), 0.0f));
  // Each box pixel averages the source pixels under it, weighted by overlap.
  std::vector<std::vector<double>> area(static_cast<size_t>(height),
                                        std::vector<double>(static_cast<size_t>(width), 0.0));
  double left = 0;
  for (int x = 0; x < shape.width(); ++x) {
    const double right = left + widths[static_cast<size_t>(x)];
    for (int y = 0; y < shape.height(); ++y) {
      const double top = y * row_height, bottom = top + row_height;
      const float v = shape.at(x, y);
      for (int c = static_cast<int>(left); c < width && c < right; ++c) {
        const double wx = std::min<double>(right, c + 1) - std::max<double>(left, c);
        if (wx <= 0) continue;
        for (int r = static_cast<int>(top); r < height && r < bottom; ++r) {
          const double wy = std::min<double>(bottom, r + 1) - std::max<double>(top, r);
          if (wy <= 0) continue;
          box[static_cast<size_t>(r)][static_cast<size_t>(c)] += static_cast<float>(v * wx * wy);
          area[static_cast<size_t>(r)][static_cast<size_t>(c)] += wx * wy;
        }
      }
    }
    left = right;
  }
  for (size_t r = 0; r < box.size(); ++r) {
    for (size_t c = 0; c < box[r].size(); ++c) {
      // Dividing by the area actually gathered cancels rounding in the summed column edges.
      if (area[r][c] > 0) box[r][c] = static_cast<float>(box[r][c] / area[r][c]);
    }
  }
  return box;
}

}  // namespace fontgen
