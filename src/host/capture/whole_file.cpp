/*
 * Takes one OutputFile through create, write and commit.
 */
#include "host/capture/whole_file.h"

#include "host/capture/output_file.h"

namespace host::capture {

std::string write_whole_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string error;
  auto file = OutputFile::create(path, error);
  if (!file) return error;
  // A failed write is reported by commit() below.
  file->write(bytes.data(), bytes.size());
  return file->commit();
}

}  // namespace host::capture
