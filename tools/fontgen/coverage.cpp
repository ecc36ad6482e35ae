/*
 * Shape operations on a grid of coverage values, where more than 0.5 counts as ink. Strokes become
 * polygons, polygons are filled by testing pixel centres, and the resulting grids can be combined,
 * filled in or cropped.
 */
#include "coverage.h"

#include <algorithm>
#include <cmath>

namespace fontgen {

Coverage Coverage::cropped_to_ink() const {
  // The bounds start inside out, so the first ink pixel sets all four; `right` still at -1 means
  // there was no ink.
  int left = width_, right = -1, top = height_, bottom = -1;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (at(x, y) <= 0.5f) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  Coverage out(right - left + 1, bottom - top + 1);
  for (int y = 0; y < out.height_; ++y) {
    for (int x = 0; x < out.width_; ++x) out.set(x, y, at(left + x, top + y));
  }
  return out;
}

void Coverage::fill_polygon(const std::vector<Point>& corners) {
  for (int y = 0; y < height_; ++y) {
    const double cy = y + 0.5;
    std::vector<double> crossings;
    for (size_t i = 0; i < corners.size(); ++i) {
      const Point& a = corners[i];
      const Point& b = corners[(i + 1) % corners.size()];
      // Treating a corner exactly on the line as above it counts a crossing through that corner
      // once, and skips level edges, which would divide by zero below.
      if ((a.y <= cy) == (b.y <= cy)) continue;
      crossings.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // A pixel is filled when its centre lies between the crossings: 2.3 and 5.6 fill pixels 2 to
      // 5.
      const int from = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5)));
      const int to = std::min(width_ - 1, static_cast<int>(std::floor(crossings[i + 1] - 0.5)));
      for (int x = from; x <= to; ++x) set(x, y, 1.0f);
    }
  }
}

Coverage Coverage::filled_outline() const {
  // Flood the outside from the border through pixels of at most half coverage.
  std::vector<bool> outside(size(), false);
  std::vector<std::pair<int, int>> pending;
  auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (outside[index(x, y)] || at(x, y) > 0.5f) return;
    // Marked when queued, so no pixel is queued twice.
    outside[index(x, y)] = true;
    pending.emplace_back(x, y);
  };
  for (int x = 0; x < width_; ++x) {
    visit(x, 0);
    visit(x, height_ - 1);
  }
  for (int y = 0; y < height_; ++y) {
    visit(0, y);
    visit(width_ - 1, y);
  }
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    visit(x + 1, y);
    visit(x - 1, y);
    visit(x, y + 1);
    visit(x, y - 1);
  }
  Coverage out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    // Enclosed holes and ink both become 1, while faint edge pixels reached from outside keep
    // their value.
    for (int x = 0; x < width_; ++x) out.set(x, y, outside[index(x, y)] ? at(x, y) : 1.0f);
  }
  return out;
}

void Coverage::unite(const Coverage& other) {
  // Values pair up by position, so both grids need the same width and height.
  for (size_t i = 0; i < value_.size(); ++i) value_[i] = std::max(value_[i], other.value_[i]);
}

void Coverage::intersect(const Coverage& other) {
  for (size_t i = 0; i < value_.size(); ++i) value_[i] = std::min(value_[i], other.value_[i]);
}

std::vector<Point> stroke_corners(Point a, Point b, double thickness) {
  // Offsets both ends by half the thickness at right angles to the line: (0, 0) to (10, 0) at
  // thickness 2 gives corners at y = 1 and y = -1. The points must differ, since the length is a
  // divisor.
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  const double nx = -dy / length * thickness / 2, ny = dx / length * thickness / 2;
  return {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
}

}  // namespace fontgen
