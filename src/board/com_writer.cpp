/*
 * Puts an encoded board block into a copy of a built DOS program. make_com checks the new block
 * first, then finds the one block in the program, checks its header and the footprint at the end
 * of the file, and only then copies. The first check that fails sets the fault and returns with no
 * bytes. The order matters, since later reads rely on bounds that earlier checks have proved.
 */
#include "board/com_writer.h"

#include <algorithm>
#include <cstring>

#include "board/fault.h"
#include "data/board_block.h"

namespace board {
namespace {

constexpr char kFootprintMagic[8] = {'S', 'H', 'B', 'R', 'F', 'O', 'O', 'T'};
constexpr size_t kFootprintSize = 12;
constexpr uint32_t kLoadOffset = 0x100;   // DOS loads a .COM at offset 0100h
constexpr uint32_t kStackTop = 0xFFFE;    // where DOS starts its stack

// Low byte first: the bytes 00h, 01h give 0100h. The caller must make sure that at + 1 lies within
// the bytes.
uint16_t word_at(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::string hex(uint32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out = "0000h";
  // Digits are filled in from the right over the zeros, so 256 gives 0100h.
  for (int i = 3; i >= 0; --i, value >>= 4) out[static_cast<size_t>(i)] = kDigits[value & 15];
  return out;
}

// The block's own header, as encode_block writes it.
std::string block_fault(const std::vector<uint8_t>& block) {
  // The size is tested first, so that the magic and the header words are read only from a block
  // that holds them.
  if (block.size() != sizeof(BoardBlock) || std::memcmp(block.data(), kBoardMagic, sizeof kBoardMagic) != 0 ||
      word_at(block, offsetof(BoardBlock, version)) != kBoardFormatVersion ||
      word_at(block, offsetof(BoardBlock, size)) != sizeof(BoardBlock))
    return "the board's block is not one of this stormharbour's (" + with_thousands(sizeof(BoardBlock)) +
           " bytes of version " + std::to_string(kBoardFormatVersion) + ")";
  return {};
}

}  // namespace

ComWriting make_com(const std::vector<uint8_t>& program, const std::vector<uint8_t>& block) {
  ComWriting writing;
  writing.fault = block_fault(block);
  if (!writing.ok()) return writing;

  std::vector<size_t> found;
  const auto* magic = reinterpret_cast<const uint8_t*>(kBoardMagic);
  for (auto at = program.begin();;) {
    // The search runs on after a match, one byte further each time, because a second magic would
    // leave it unclear which block to replace.
    at = std::search(at, program.end(), magic, magic + sizeof kBoardMagic);
    if (at == program.end()) break;
    found.push_back(static_cast<size_t>(at - program.begin()));
    ++at;
  }
  if (found.empty()) {
    writing.fault = "the DOS program holds no board block: it is not a StormHarbour program of this build";
    return writing;
  }
  if (found.size() > 1) {
    writing.fault = "the DOS program holds " + std::to_string(found.size()) + " board blocks where it should hold one";
    return writing;
  }
  const size_t at = found.front();
  // Must come before the version and size are read, as a magic close to the file's end may have no
  // full header behind it.
  if (at + sizeof(BoardBlock) > program.size()) {
    writing.fault = "the DOS program's board block runs past the end of the file";
    return writing;
  }
  const uint16_t version = word_at(program, at + offsetof(BoardBlock, version));
  const uint16_t size = word_at(program, at + offsetof(BoardBlock, size));
  if (version != kBoardFormatVersion || size != sizeof(BoardBlock)) {
    writing.fault = "the DOS program's board block is version " + std::to_string(version) + " of " +
                    with_thousands(size) + " bytes; this stormharbour writes version " +
                    std::to_string(kBoardFormatVersion) + " of " + with_thousands(sizeof(BoardBlock));
    return writing;
  }

  // The footprint is the last 12 bytes: 8 of magic, then the end of the variables and the stack's
  // need, a word each.
  if (program.size() < kFootprintSize ||
      std::memcmp(program.data() + program.size() - kFootprintSize, kFootprintMagic, sizeof kFootprintMagic) != 0) {
    writing.fault = "the DOS program does not end with its footprint: it is not a StormHarbour program of this build";
    return writing;
  }
  const uint32_t image_end = kLoadOffset + static_cast<uint32_t>(program.size());
  const uint32_t variables_end = word_at(program, program.size() - 4);
  const uint32_t stack = word_at(program, program.size() - 2);
  // The sums are 32 bits wide so that they cannot wrap: variables ending at F000h with a stack of
  // 1000h make 10000h, which is over FFFEh and refused. A file of 40,000 bytes ends at 9D40h.
  if (image_end > variables_end || variables_end + stack > kStackTop) {
    writing.fault = "the program would not fit its 64 KB segment: code and data end at " + hex(image_end) +
                    ", the variables at " + hex(variables_end) + ", and the stack needs " + with_thousands(stack) +
                    " bytes below " + hex(kStackTop);
    return writing;
  }

  writing.bytes = program;
  // Both blocks have the same size, so nothing else in the program moves and the footprint still
  // holds.
  std::copy(block.begin(), block.end(), writing.bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return writing;
}

}  // namespace board
