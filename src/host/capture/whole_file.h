// Writes a whole file at once through a temporary name beside it, so that
// the file is either complete or not there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::capture {

// Returns what went wrong, or an empty string.
std::string write_whole_file(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace host::capture
