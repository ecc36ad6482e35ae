// A PNG file through libpng: 8 bits a channel, 3 (RGB) or 4 (RGBA) channels,
// each row filled by `fill_row`. Throws std::runtime_error when the file
// cannot be written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace contact_sheet {

void write_png_file(const std::string& path, int width, int height, int channels,
                    const std::function<void(int y, uint8_t* row)>& fill_row);

}  // namespace contact_sheet
