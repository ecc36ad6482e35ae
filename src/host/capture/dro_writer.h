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

#include "host/capture/byte_sink.h"
#include "host/capture/spool.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace host::capture {

// Whether a YM3812 has a register at this address.
bool is_opl2_register(uint8_t reg);

class DroWriter {
 public:
  // The pairs wait until the end, when the code map that the file puts in
  // front of them is known: in `spool` (nothing in memory but the last few),
  // or with none in memory.
  explicit DroWriter(Spool* spool = nullptr) : spool_(spool) {}

  void write(uint64_t time, uint8_t reg, uint8_t value);

  // The whole file into `out`, its length reaching machine time `end_time`.
  // False with `error` set when the spool could not be read back.
  bool finish(uint64_t end_time, ByteSink& out, std::string& error);
  // The same in memory.
  std::vector<uint8_t> contents(uint64_t end_time);

  uint64_t writes_kept() const { return kept_; }
  uint64_t writes_dropped() const { return dropped_; }

 private:
  void delay_to(uint64_t ms);
  void pair(uint8_t code, uint8_t value);

  Spool* spool_;
  std::vector<uint8_t> codemap_;     // code -> register
  std::array<int16_t, 256> code_{};  // register -> code + 1, 0: none yet
  // Two bytes a pair, as in the file but for the delays, whose codes (the
  // two after the register codes) are known only at the end.
  std::vector<uint8_t> pending_;
  uint64_t pairs_ = 0;
  uint64_t ms_ = 0;
  uint64_t kept_ = 0;
  uint64_t dropped_ = 0;
};

}  // namespace host::capture
