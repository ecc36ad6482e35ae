// The Standard MIDI File's container, format 0: a header and one track of
// events, each after a variable-length delta of file ticks. The one writer
// of the program's MIDI captures and of the build's song file.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace smf {

inline void put_variable(std::vector<uint8_t>& out, uint64_t value) {
  uint8_t groups[10];
  int count = 0;
  do {
    groups[count++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (count > 1) out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
  out.push_back(groups[0]);
}

inline void put_big_endian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

class Track {
 public:
  // An event at file tick `tick`; one before the last event's tick comes at
  // that tick.
  void put(uint64_t tick, std::span<const uint8_t> message) {
    delta_to(tick);
    bytes_.insert(bytes_.end(), message.begin(), message.end());
  }
  void put(uint64_t tick, std::initializer_list<uint8_t> message) {
    put(tick, std::span<const uint8_t>(message.begin(), message.size()));
  }
  // A System Exclusive message whole, from 0xF0 to 0xF7: the file holds its
  // length after the 0xF0.
  void put_sysex(uint64_t tick, std::span<const uint8_t> message) {
    delta_to(tick);
    bytes_.push_back(0xF0);
    put_variable(bytes_, message.size() - 1);
    bytes_.insert(bytes_.end(), message.begin() + 1, message.end());
  }
  void put_tempo(uint64_t tick, uint32_t microseconds_per_quarter) {
    delta_to(tick);
    bytes_.insert(bytes_.end(), {0xFF, 0x51, 0x03});
    put_big_endian(bytes_, microseconds_per_quarter, 3);
  }
  void put_name(uint64_t tick, std::span<const char> name) {
    delta_to(tick);
    bytes_.insert(bytes_.end(), {0xFF, 0x03});
    put_variable(bytes_, name.size());
    bytes_.insert(bytes_.end(), name.begin(), name.end());
  }
  // Then `other`'s events, at their ticks counted from this track's last.
  void append(const Track& other) {
    bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
    last_tick_ += other.last_tick_;
  }
  // The end of the track, at `tick` or the last event's tick.
  void end(uint64_t tick) { put(tick, {0xFF, 0x2F, 0x00}); }

  uint64_t last_tick() const { return last_tick_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // The bytes so far, handed over for a file written as it goes; the track
  // goes on from its last tick.
  std::vector<uint8_t> take_bytes() { return std::exchange(bytes_, {}); }

 private:
  void delta_to(uint64_t tick) {
    if (tick < last_tick_) tick = last_tick_;
    put_variable(bytes_, tick - last_tick_);
    last_tick_ = tick;
  }

  std::vector<uint8_t> bytes_;
  uint64_t last_tick_ = 0;
};

// The whole file: format 0, `division` file ticks a quarter note.
inline std::vector<uint8_t> file(uint16_t division, const Track& track) {
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
  put_big_endian(out, division, 2);
  out.insert(out.end(), {'M', 'T', 'r', 'k'});
  put_big_endian(out, static_cast<uint32_t>(track.bytes().size()), 4);
  out.insert(out.end(), track.bytes().begin(), track.bytes().end());
  return out;
}

}  // namespace smf
