// A high-resolution grey image of a glyph shape: 0 outside, 1 fully inside.
#pragma once

#include <cstddef>
#include <vector>

namespace fontgen {

struct Point {
  double x;
  double y;
};

class Coverage {
 public:
  Coverage() = default;
  Coverage(int width, int height) : width_(width), height_(height), value_(size(), 0.0f) {}

  int width() const { return width_; }
  int height() const { return height_; }
  float at(int x, int y) const { return value_[index(x, y)]; }
  void set(int x, int y, float v) { value_[index(x, y)] = v; }

  // The smallest sub-image that holds every pixel above half coverage.
  Coverage cropped_to_ink() const;

  // Fills the polygon (even-odd, pixel centres) with full coverage, clipped
  // to the image.
  void fill_polygon(const std::vector<Point>& corners);

  // Full coverage for the shape's holes too: everything that cannot be
  // reached from the border without crossing ink.
  Coverage filled_outline() const;

  // Pixelwise maximum and minimum with an image of the same size.
  void unite(const Coverage& other);
  void intersect(const Coverage& other);

 private:
  size_t size() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }
  size_t index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<float> value_;
};

// A straight stroke of the given thickness from a to b, as its four corners.
std::vector<Point> stroke_corners(Point a, Point b, double thickness);

}  // namespace fontgen
