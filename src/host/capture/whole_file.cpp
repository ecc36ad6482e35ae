#include "host/capture/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host::capture {

std::string write_whole_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string part = path + ".part";
  std::FILE* file = std::fopen(part.c_str(), "wb");
  if (!file) return "cannot write " + path + ": " + std::strerror(errno);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int error = errno;
  if (std::fclose(file) != 0 || !written) {
    std::remove(part.c_str());
    return "writing " + path + " failed: " + std::strerror(written ? errno : error);
  }
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    std::remove(part.c_str());
    return "cannot write " + path + ": " + why;
  }
  return {};
}

}  // namespace host::capture
