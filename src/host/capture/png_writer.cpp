#include "host/capture/png_writer.h"

#include <png.h>

#include <vector>

#include "host/capture/whole_file.h"

namespace host {

namespace {

// libpng reports errors by longjmp; nothing with a destructor lives in the
// frame that catches them.
void append(png_structp png, png_bytep data, png_size_t size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + size);
}
void no_flush(png_structp) {}

bool encode(std::vector<uint8_t>& file, const emulated::Picture& picture, const std::vector<png_byte>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &file, append, no_flush);
  png_set_IHDR(png, info, emulated::kScreenWidth, emulated::kScreenHeight, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int v = 0; v < 16; ++v) palette[v] = {picture.palette[v][0], picture.palette[v][1], picture.palette[v][2]};
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  const size_t stride = emulated::kScreenWidth / 2;
  for (int y = 0; y < emulated::kScreenHeight; ++y) png_write_row(png, rows.data() + y * stride);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<uint8_t> png_bytes(const emulated::Picture& picture) {
  std::vector<png_byte> rows(emulated::kScreenWidth / 2 * emulated::kScreenHeight);
  for (size_t i = 0; i < rows.size(); ++i)
    rows[i] = static_cast<png_byte>(picture.pixels[2 * i] << 4 | (picture.pixels[2 * i + 1] & 0x0F));
  std::vector<uint8_t> file;
  if (!encode(file, picture, rows)) file.clear();
  return file;
}

std::string write_png(const std::string& path, const emulated::Picture& picture) {
  const std::vector<uint8_t> file = png_bytes(picture);
  if (file.empty()) return "cannot write " + path + ": the PNG encoder failed";
  return capture::write_whole_file(path, file);
}

}  // namespace host
