#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "canvas.h"
#include "palette.h"

namespace contact_sheet {

void write_png(const Canvas& canvas, int zoom, const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("cannot start libpng");
  }
  // Everything with a destructor exists before setjmp, so a libpng error's
  // longjmp skips none.
  const int width = canvas.width() * zoom, height = canvas.height() * zoom;
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng failed writing " + path);
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb& c = kDacPalette[canvas.at(x / zoom, y / zoom) & 15];
      png_byte* out = &row[static_cast<size_t>(x) * 3];
      out[0] = widen(c.r);
      out[1] = widen(c.g);
      out[2] = widen(c.b);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

}  // namespace contact_sheet
