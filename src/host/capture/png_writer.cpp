/*
 * Encodes a picture in memory first, then hands the finished bytes to the whole-file writer.
 */
#include "host/capture/png_writer.h"

#include "formats/png_encoder.h"
#include "host/capture/whole_file.h"

namespace host {

std::vector<uint8_t> png_bytes(const emulated::Picture& picture) {
  return formats::indexed_png(picture.pixels, emulated::kScreenWidth, emulated::kScreenHeight, picture.palette);
}

std::string write_png(const std::string& path, const emulated::Picture& picture) {
  const std::vector<uint8_t> file = png_bytes(picture);
  // Stops here so that an empty encoding never reaches the file at path.
  if (file.empty()) return "cannot write " + path + ": the PNG encoder failed";
  return capture::write_whole_file(path, file);
}

}  // namespace host
