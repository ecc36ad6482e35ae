/*
 * Parses a VGM image held in memory in one forward pass. The header is checked first, then the
 * commands are walked with a running sum of waits that stamps each register write, and the sums
 * are compared with the header's totals. The GD3 tag comes last, because its position is checked
 * against where the commands ended. The first mismatch throws, so a caller gets either a
 * consistent Vgm or none.
 */
#include "support/vgm_file.h"

#include <cstring>
#include <stdexcept>

namespace testing_support {

namespace {

// The last byte is widened before its shift because 0x80 or more shifted by 24 does not fit the
// int it would promote to.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  if (at + 4 > b.size()) throw std::runtime_error("a field beyond the file");
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}

// A relative offset in the header, as a file position; 0 stays 0.
size_t position(const std::vector<uint8_t>& b, size_t field) {
  // Offsets count from their own field: 0x0C stored at 0x34 means position 0x40.
  const uint32_t offset = le32(b, field);
  return offset == 0 ? 0 : field + offset;
}

std::vector<std::string> parse_gd3(const std::vector<uint8_t>& b, size_t at) {
  if (at + 12 > b.size() || std::memcmp(&b[at], "Gd3 ", 4) != 0) throw std::runtime_error("no GD3 tag where it should be");
  if (le32(b, at + 4) != 0x100) throw std::runtime_error("GD3 version is not 1.00");
  const size_t length = le32(b, at + 8);
  const size_t end = at + 12 + length;
  if (end > b.size()) throw std::runtime_error("GD3 strings beyond the file");
  // One string is open from the start, and each zero unit closes it and opens the next. The units
  // 'A', 0, 0 give "A", "" and an empty leftover, which is popped to leave two strings.
  std::vector<std::string> strings(1);
  for (size_t i = at + 12; i + 1 < end; i += 2) {
    const uint16_t unit = static_cast<uint16_t>(b[i] | b[i + 1] << 8);
    if (unit == 0) {
      strings.emplace_back();
      continue;
    }
    if (unit > 0x7F) throw std::runtime_error("a GD3 character outside ASCII, which this reader does not decode");
    strings.back() += static_cast<char>(unit);
  }
  // Text in the leftover string means the last terminator is absent; an odd length means a stray
  // byte that the loop passed over.
  if (length % 2 != 0 || !strings.back().empty()) throw std::runtime_error("GD3 strings do not end with a zero");
  strings.pop_back();
  if (strings.size() != 11) throw std::runtime_error("GD3 holds " + std::to_string(strings.size()) + " strings, not 11");
  return strings;
}

}  // namespace

Vgm parse_vgm(const std::vector<uint8_t>& b) {
  if (b.size() < 0x40 || std::memcmp(b.data(), "Vgm ", 4) != 0) throw std::runtime_error("no VGM signature");
  // The stored offset excludes the four bytes before its own field, hence the 4.
  if (le32(b, 0x04) + size_t{4} != b.size()) throw std::runtime_error("end-of-file offset is not the file's length");
  Vgm v;
  v.version = le32(b, 0x08);
  if (v.version < 0x150) throw std::runtime_error("a version before 1.50 has no data offset");
  v.total_samples = le32(b, 0x18);
  v.loop_samples = le32(b, 0x20);
  const size_t data = position(b, 0x34);
  // The lower bound also rejects an absent offset, which position() returns as 0.
  if (data < 0x40 || data >= b.size()) throw std::runtime_error("data offset outside the file");
  // Header fields that overlap the data count as zero.
  v.ym3812_clock = data > 0x50 ? le32(b, 0x50) : 0;
  const size_t loop = position(b, 0x1C);
  const size_t gd3 = position(b, 0x14);
  v.loops = loop != 0;

  size_t at = data;
  bool ended = false, loop_seen = false;
  auto need = [&](size_t n) {
    if (at + n > b.size()) throw std::runtime_error("a command beyond the file");
  };
  while (!ended) {
    // Tested before the command byte is read, so a loop offset pointing at an operand never
    // matches. Without a loop, the 0 cannot match either, as `at` starts at 0x40 or later.
    if (at == loop) {
      loop_seen = true;
      v.loop_write = v.writes.size();
      v.loop_sample = v.wait_total;
    }
    need(1);
    const uint8_t command = b[at++];
    if (command == 0x5A) {
      need(2);
      // A write takes no time itself, so writes with no wait between them share a sample.
      v.writes.push_back({v.wait_total, b[at], b[at + 1]});
      at += 2;
    } else if (command == 0x61) {
      need(2);
      // Low byte first: 44 AC waits 0xAC44 = 44100 samples.
      v.wait_total += b[at] | b[at + 1] << 8;
      at += 2;
    } else if (command == 0x62) {
      v.wait_total += 735;
    } else if (command == 0x63) {
      v.wait_total += 882;
    } else if ((command & 0xF0) == 0x70) {
      // The low four bits hold the wait less one: 0x70 waits 1 sample, 0x7F waits 16.
      v.wait_total += (command & 0x0F) + 1u;
    } else if (command == 0x66) {
      ended = true;
    } else {
      throw std::runtime_error("command " + std::to_string(command) + " at " + std::to_string(at - 1));
    }
  }
  if (v.loops && !loop_seen) throw std::runtime_error("the loop offset is not at a command");
  if (v.total_samples != v.wait_total) throw std::runtime_error("total samples do not match the waits");
  if (v.loops && v.loop_samples != v.wait_total - v.loop_sample)
    throw std::runtime_error("loop samples do not match the waits after the loop point");
  if (!v.loops && v.loop_samples != 0) throw std::runtime_error("loop samples without a loop");
  if (gd3 != 0) {
    // `at` is now just past the end command, the earliest place the tag may start.
    if (gd3 < at) throw std::runtime_error("GD3 tag inside the data");
    v.tag = parse_gd3(b, gd3);
  }
  return v;
}

}  // namespace testing_support
