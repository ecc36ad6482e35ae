#include "host/capture/dro_writer.h"

#include <algorithm>
#include <cstring>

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

namespace {
// Stand-ins for the two delay codes until the code map is whole.
constexpr uint8_t kShortDelayMark = 0xFE;
constexpr uint8_t kLongDelayMark = 0xFF;
constexpr size_t kPendingBytes = 64 * 1024;
}  // namespace

void DroWriter::pair(uint8_t code, uint8_t value) {
  pending_.insert(pending_.end(), {code, value});
  ++pairs_;
  if (spool_ && pending_.size() >= kPendingBytes) {
    spool_->append(pending_.data(), pending_.size());
    pending_.clear();
  }
}

void DroWriter::delay_to(uint64_t ms) {
  // Short delays hold 1 to 256 ms; long ones multiples of 256 ms, up to 65536.
  uint64_t wait = ms - ms_;
  ms_ = ms;
  while (wait > kShortDelayMs) {
    const uint64_t blocks = std::min<uint64_t>(wait / kShortDelayMs, 256);
    pair(kLongDelayMark, static_cast<uint8_t>(blocks - 1));
    wait -= blocks * kShortDelayMs;
  }
  if (wait > 0) pair(kShortDelayMark, static_cast<uint8_t>(wait - 1));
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
  pair(static_cast<uint8_t>(code_[reg] - 1), value);
  ++kept_;
}

bool DroWriter::finish(uint64_t end_time, ByteSink& out, std::string& error) {
  // The delay codes come right after the register codes.
  const auto short_delay = static_cast<uint8_t>(codemap_.size());
  const auto long_delay = static_cast<uint8_t>(codemap_.size() + 1);
  const uint64_t length_ms = std::max(ms_of(end_time), ms_);

  std::vector<uint8_t> head(8);
  std::memcpy(head.data(), "DBRAWOPL", 8);
  head.insert(head.end(), {2, 0, 0, 0});  // version 2.0: major word, then minor
  put32(head, static_cast<uint32_t>(pairs_));
  put32(head, static_cast<uint32_t>(length_ms));
  head.insert(head.end(), {kHardwareOpl2, kInterleaved, kNoCompression, short_delay, long_delay,
                           static_cast<uint8_t>(codemap_.size())});
  head.insert(head.end(), codemap_.begin(), codemap_.end());
  out.append(head);
  // A pair's code is every even byte of the stream, whatever the pieces.
  std::vector<uint8_t> coded;
  uint64_t at = 0;
  auto put = [&](const uint8_t* data, size_t size) {
    coded.assign(data, data + size);
    for (size_t i = 0; i < coded.size(); ++i, ++at) {
      if (at % 2 != 0) continue;
      if (coded[i] == kShortDelayMark)
        coded[i] = short_delay;
      else if (coded[i] == kLongDelayMark)
        coded[i] = long_delay;
    }
    out.append(coded);
  };
  if (spool_ && !spool_->read_all(put, error)) return false;
  put(pending_.data(), pending_.size());
  return true;
}

std::vector<uint8_t> DroWriter::contents(uint64_t end_time) {
  MemorySink sink;
  std::string error;
  finish(end_time, sink, error);
  return sink.bytes;
}

}  // namespace host::capture
