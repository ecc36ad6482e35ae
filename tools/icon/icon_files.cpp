#include "icon_files.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace icon {

std::vector<Rgba> colour(const Art& art) {
  const auto colours = palette();
  std::vector<Rgba> out(art.pixels.size(), Rgba{0, 0, 0, 0});
  for (size_t i = 0; i < out.size(); ++i)
    if (art.pixels[i] != kClear) out[i] = colours[static_cast<size_t>(art.pixels[i])];
  return out;
}

void write_png(const std::vector<Rgba>& pixels, int size, const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("cannot start libpng");
  }
  // Nothing with a destructor is made after setjmp, so a libpng error's
  // longjmp skips none.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng failed writing " + path);
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(&pixels[static_cast<size_t>(y) * size]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path);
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
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace icon
