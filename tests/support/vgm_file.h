// A reader for VGM files, written from the format's own description
// (version 1.71 of its header and commands, version 1.00 of the GD3 tag),
// strict enough to fail on a broken file: it throws std::runtime_error with
// what is wrong. It knows the YM3812's command and the waits; any other
// command is an error, since this program writes no other chip.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace testing_support {

struct VgmWrite {
  uint64_t sample;  // the sum of the waits before it
  uint8_t reg, value;
  bool operator==(const VgmWrite&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const VgmWrite& w) {
  return out << "{sample " << w.sample << ", " << int{w.reg} << " = " << int{w.value} << "}";
}

struct Vgm {
  uint32_t version = 0;
  uint32_t ym3812_clock = 0;
  uint32_t total_samples = 0;  // as the header says
  uint32_t loop_samples = 0;
  bool loops = false;
  size_t loop_write = 0;     // index of the first write after the loop point
  uint64_t loop_sample = 0;  // the waits before the loop point
  uint64_t wait_total = 0;   // the sum of all waits
  std::vector<VgmWrite> writes;
  // The GD3 tag's eleven strings: track, game, system and author names in
  // English and Japanese, the date, who made the file, notes.
  std::vector<std::string> tag;
};

Vgm parse_vgm(const std::vector<uint8_t>& bytes);

}  // namespace testing_support
