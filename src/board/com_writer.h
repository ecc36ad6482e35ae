// Writing the DOS program for a board without a compiler: the built
// STORMHBR.COM carries its board in a block of fixed capacity, found by its
// magic, and the writer puts another board's block in its place. The file
// ends with the program's footprint (see src/pc/dos/com.ld), so that the
// writer can check that code, data, variables and the stack still fit the
// program's 64 KB segment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace board {

struct ComWriting {
  std::vector<uint8_t> bytes;  // the new program, or empty
  std::string fault;           // what is wrong with the program or the block
  bool ok() const { return fault.empty(); }
};

// `program` is a built DOS program, `block` an encoded board block.
ComWriting make_com(const std::vector<uint8_t>& program, const std::vector<uint8_t>& block);

}  // namespace board
