#include "host/capture/dro_writer.h"

#include <algorithm>
#include <cstring>

#include "host/capture/whole_file.h"
#include "pc/emulated/timer.h"

namespace host::capture {

namespace {

constexpr uint8_t kHardwareOpl2 = 0;
constexpr uint8_t kInterleaved = 0;
constexpr uint8_t kNoCompression = 0;
constexpr size_t kShortDelayMs = 256;  // a short delay holds 1 to 256 ms

uint64_t ms_of(uint64_t time) { return (time * 1000 + emulated::kPitHz / 2) / emulated::kPitHz; }

void put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

bool is_opl2_register(uint8_t reg) {
  if (reg >= 0x01 && reg <= 0x04) return true;  // test, the two timers, timer control
  if (reg == 0x08 || reg == 0xBD) return true;
  const uint8_t group = reg & 0xE0;
  const uint8_t slot = reg & 0x1F;
  if (group == 0x20 || group == 0x40 || group == 0x60 || group == 0x80 || group == 0xE0)
    return slot < 0x16 && (slot & 7) < 6;  // 18 operators, in three runs of six
  if (reg >= 0xA0 && reg <= 0xA8) return true;
  if (reg >= 0xB0 && reg <= 0xB8) return true;
  if (reg >= 0xC0 && reg <= 0xC8) return true;
  return false;
}

void DroWriter::delay_to(uint64_t ms) {
  // Short delays hold 1 to 256 ms; long ones multiples of 256 ms, up to 65536.
  uint64_t wait = ms - ms_;
  ms_ = ms;
  while (wait > kShortDelayMs) {
    const uint64_t blocks = std::min<uint64_t>(wait / kShortDelayMs, 256);
    pairs_.push_back({true, 1, static_cast<uint16_t>(blocks)});
    wait -= blocks * kShortDelayMs;
  }
  if (wait > 0) pairs_.push_back({true, 0, static_cast<uint16_t>(wait)});
}

void DroWriter::write(uint64_t time, uint8_t reg, uint8_t value) {
  if (!is_opl2_register(reg)) {
    ++dropped_;
    return;
  }
  const uint64_t ms = std::max(ms_of(time), ms_);
  if (ms > ms_) delay_to(ms);
  if (code_[reg] == 0) {
    codemap_.push_back(reg);
    code_[reg] = static_cast<int16_t>(codemap_.size());
  }
  pairs_.push_back({false, static_cast<uint8_t>(code_[reg] - 1), value});
  ++kept_;
}

std::vector<uint8_t> DroWriter::contents(uint64_t end_time) const {
  // The delay codes come right after the register codes.
  const auto short_delay = static_cast<uint8_t>(codemap_.size());
  const auto long_delay = static_cast<uint8_t>(codemap_.size() + 1);
  const uint64_t length_ms = std::max(ms_of(end_time), ms_);

  std::vector<uint8_t> file(8);
  std::memcpy(file.data(), "DBRAWOPL", 8);
  file.insert(file.end(), {2, 0, 0, 0});  // version 2.0: major word, then minor
  put32(file, static_cast<uint32_t>(pairs_.size()));
  put32(file, static_cast<uint32_t>(length_ms));
  file.insert(file.end(), {kHardwareOpl2, kInterleaved, kNoCompression, short_delay, long_delay,
                           static_cast<uint8_t>(codemap_.size())});
  file.insert(file.end(), codemap_.begin(), codemap_.end());
  for (const Pair& pair : pairs_) {
    if (pair.delay) {
      file.push_back(pair.code_or_register == 0 ? short_delay : long_delay);
      file.push_back(static_cast<uint8_t>(pair.value - 1));
    } else {
      file.push_back(pair.code_or_register);
      file.push_back(static_cast<uint8_t>(pair.value));
    }
  }
  return file;
}

std::string DroWriter::save(const std::string& path, uint64_t end_time) const {
  return write_whole_file(path, contents(end_time));
}

}  // namespace host::capture
