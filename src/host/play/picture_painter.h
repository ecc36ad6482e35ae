// The VGA picture painted into a window's own 32-bit pixels by the
// processor: a whole-factor scale, centred on black, and only the pixels
// that changed since the last paint, so that a window without a GPU costs
// about what the frame changes.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "pc/emulated/vga.h"

namespace host {

// Where the painter draws: 32-bit pixels, `pitch` bytes a row.
struct PixelTarget {
  uint32_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};

// The largest whole factor at which the picture fits `width` x `height`,
// at least 1 (a smaller window shows the picture shrunk, whole).
int whole_scale(int width, int height);

class PicturePainter {
 public:
  // The next paint covers the whole target: its pixels are new or were lost.
  void repaint_all() { whole_ = true; }

  // Paints `picture` with colours[v] for pixel value v and `black` around
  // it; returns the areas of the target it changed (none when nothing did).
  const std::vector<SDL_Rect>& paint(const emulated::Picture& picture, const std::array<uint32_t, 16>& colours,
                                     uint32_t black, const PixelTarget& target);

 private:
  struct Layout {
    int scale, left, top;
    // The part of the picture inside the target.
    int first_column, end_column, first_row, end_row;
  };
  Layout layout(const PixelTarget& target) const;
  void paint_whole(const emulated::Picture& picture, const std::array<uint32_t, 16>& colours, uint32_t black,
                   const PixelTarget& target, const Layout& at);
  void paint_changes(const emulated::Picture& picture, const std::array<uint32_t, 16>& colours,
                     const PixelTarget& target, const Layout& at);
  void paint_shrunk(const emulated::Picture& picture, const std::array<uint32_t, 16>& colours, uint32_t black,
                    const PixelTarget& target);
  static void paint_span(const uint8_t* values, int y, int from, int to, const std::array<uint32_t, 16>& colours,
                         const PixelTarget& target, const Layout& at);

  bool whole_ = true;
  PixelTarget last_target_;
  std::array<uint32_t, 16> last_colours_{};
  std::array<uint8_t, emulated::kScreenWidth * emulated::kScreenHeight> last_pixels_{};
  std::vector<SDL_Rect> changed_;
};

}  // namespace host
