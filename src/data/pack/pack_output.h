// Shared plumbing of the build-time data packers: each packer reads one
// readable data file, checks every rule the data must keep, and writes a C++
// source with the exact bytes. A broken rule stops the build with a message
// that names the item.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pack {

// Thrown by a packer for a broken rule; `what` names the item.
struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// `const uint8_t Name[N] = { ... };` with 16 bytes a line.
std::string byte_array(const std::string& declaration, const std::vector<uint8_t>& bytes);

// Writes the file through a temporary and a rename, so a failed or
// interrupted build never leaves half a file behind.
void write_file_atomically(const std::string& path, const std::string& content);

std::string read_file(const std::string& path);

// Runs a packer as `packer INPUT OUTPUT`: reads INPUT, calls `pack` on its
// text, writes the result to OUTPUT. Errors go to standard error as
// "INPUT: message" and give exit code 1.
int run(int argc, char** argv, const std::function<std::string(const std::string& text)>& pack);

}  // namespace pack
