#include "host/capture/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace host {

namespace {

// libpng reports errors by longjmp; nothing with a destructor lives in the
// frame that catches them.
bool encode(std::FILE* file, const emulated::Picture& picture, const std::vector<png_byte>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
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

std::string write_png(const std::string& path, const emulated::Picture& picture) {
  std::vector<png_byte> rows(emulated::kScreenWidth / 2 * emulated::kScreenHeight);
  for (size_t i = 0; i < rows.size(); ++i)
    rows[i] = static_cast<png_byte>(picture.pixels[2 * i] << 4 | (picture.pixels[2 * i + 1] & 0x0F));

  const std::string temporary = path + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return "cannot write " + path + ": " + std::strerror(errno);
  const bool encoded = encode(file, picture, rows);
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  const int saved_errno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!encoded || !flushed || !closed) {
    std::remove(temporary.c_str());
    return "cannot write " + path + ": " + std::strerror(saved_errno ? saved_errno : EIO);
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    std::remove(temporary.c_str());
    return "cannot write " + path + ": " + reason;
  }
  return {};
}

}  // namespace host
