/*
 * Reads an input file whole, hands its text to a packer and moves the result into place; the
 * packer finishes before any output is written, so a broken rule leaves the old output as it was.
 */
#include "pack_output.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace pack {

std::string byte_array(const std::string& declaration, const std::vector<uint8_t>& bytes) {
  std::string out = declaration + "[" + std::to_string(bytes.size()) + "] = {\n";
  char item[8];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(item, sizeof item, "0x%02X,", bytes[i]);
    out += (i % 16 == 0) ? "  " : " ";
    out += item;
    // The second test ends a short last line: with 17 bytes the breaks come after bytes 16 and 17.
    if (i % 16 == 15 || i + 1 == bytes.size()) out += "\n";
  }
  out += "};\n";
  return out;
}

void write_file_atomically(const std::string& path, const std::string& content) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << content;
    // Closing flushes the buffer, so a full disk shows up in the test below, before the rename.
    file.close();
    if (!file) throw Error("cannot write " + temporary);
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    throw Error("cannot rename " + temporary + " to " + path);
  }
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw Error("cannot read " + path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

int run(int argc, char** argv, const std::function<std::string(const std::string& text)>& pack) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s INPUT OUTPUT\n", argv[0]);
    return 2;
  }
  try {
    write_file_atomically(argv[2], pack(read_file(argv[1])));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
    return 1;
  }
  return 0;
}

}  // namespace pack
