// An image of colour indices (0-15) that glyphs are drawn into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace contact_sheet {

class Canvas {
 public:
  Canvas(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), 0) {}

  int width() const { return width_; }
  int height() const { return height_; }
  uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }
  void set(int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[index(x, y)] = colour;
  }

 private:
  size_t index(int x, int y) const { return static_cast<size_t>(y * width_ + x); }

  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

// Writes the canvas through the DAC palette as an RGB PNG, each pixel
// `zoom` x `zoom` pixels big. Throws std::runtime_error on failure.
void write_png(const Canvas& canvas, int zoom, const std::string& path);

}  // namespace contact_sheet
