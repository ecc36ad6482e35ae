// A reader for the 16-colour indexed PNG the host and the web page write:
// the pixel values and the palette, as they are stored.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct IndexedImage {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;  // one value a pixel
  std::vector<std::array<uint8_t, 3>> palette;
};

// Throws std::runtime_error when the file is not an indexed PNG.
IndexedImage read_indexed_png(const std::string& path);

}  // namespace testing_support
