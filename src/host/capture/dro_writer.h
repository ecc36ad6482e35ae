// Every OPL2 register write with its time, as a DOSBox Raw OPL capture,
// version 2.0: a header, a code map of the registers used, then pairs of a
// code and a value, with delays in milliseconds between them.
//
// Addresses where a YM3812 has no register are not kept: the format has 127
// codes for one chip, fewer than the 255 addresses a full reset writes, and
// such writes change nothing on the chip.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace host::capture {

// Whether a YM3812 has a register at this address.
bool is_opl2_register(uint8_t reg);

class DroWriter {
 public:
  void write(uint64_t time, uint8_t reg, uint8_t value);

  // The whole file, its length reaching machine time `end_time`.
  std::vector<uint8_t> contents(uint64_t end_time) const;
  // Writes the file; returns what went wrong, or an empty string.
  std::string save(const std::string& path, uint64_t end_time) const;

  uint64_t writes_kept() const { return kept_; }
  uint64_t writes_dropped() const { return dropped_; }

 private:
  void delay_to(uint64_t ms);

  std::vector<uint8_t> codemap_;     // code -> register
  std::array<int16_t, 256> code_{};  // register -> code + 1, 0: none yet
  struct Pair {
    bool delay;  // value then counts milliseconds
    uint8_t code_or_register;
    uint16_t value;
  };
  std::vector<Pair> pairs_;
  uint64_t ms_ = 0;
  uint64_t kept_ = 0;
  uint64_t dropped_ = 0;
};

}  // namespace host::capture
