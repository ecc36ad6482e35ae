/*
 * Resolves palette-indexed art to RGBA and saves it as PNG or SVG. The two routes differ: colour
 * looks up the whole picture first and its result goes to write_png, while write_svg takes the art
 * itself and looks up a colour for each run. Clear pixels get zero alpha in the first and no
 * rectangle in the second.
 */
#include "icon_files.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "png_file.h"

namespace icon {

std::vector<Rgba> colour(const Art& art) {
  const auto colours = palette();
  std::vector<Rgba> out(art.pixels.size(), Rgba{0, 0, 0, 0});
  for (size_t i = 0; i < out.size(); ++i)
    if (art.pixels[i] != kClear) out[i] = colours[static_cast<size_t>(art.pixels[i])];
  return out;
}

void write_png(const std::vector<Rgba>& pixels, int size, const std::string& path) {
  contact_sheet::write_png_file(path, size, size, 4, [&](int y, uint8_t* row) {
    // Relies on Rgba being four packed bytes and on pixels holding size * size entries: at size
    // 16, row 2 starts at entry 32.
    std::memcpy(row, &pixels[static_cast<size_t>(y) * size], static_cast<size_t>(size) * 4);
  });
}

void write_svg(const Art& art, const std::string& path) {
  const auto colours = palette();
  std::ofstream out(path);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << art.size << "\" height=\"" << art.size
      << "\" viewBox=\"0 0 " << art.size << ' ' << art.size << "\" shape-rendering=\"crispEdges\">\n"
      << "<title>StormHarbour BBS</title>\n";
  char fill[8];
  for (int y = 0; y < art.size; ++y)
    for (int x = 0; x < art.size;) {
      const int colour = art.at(x, y);
      int end = x + 1;
      while (end < art.size && art.at(end, y) == colour) ++end;
      if (colour != kClear) {
        const Rgba& c = colours[static_cast<size_t>(colour)];
        std::snprintf(fill, sizeof fill, "#%02x%02x%02x", c.r, c.g, c.b);
        out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x << "\" height=\"1\" fill=\"" << fill
            << "\"/>\n";
      }
      x = end;
    }
  out << "</svg>\n";
  // A failed open or write leaves the stream failed, so this one check covers every write above.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace icon
