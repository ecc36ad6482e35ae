// Writes a whole file at once through a temporary name beside it (see
// output_file.h), so that the file is either complete or what stood there
// before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::capture {

// Returns what went wrong ("cannot write PATH: reason"), or an empty string.
std::string write_whole_file(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace host::capture
