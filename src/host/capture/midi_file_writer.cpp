#include "host/capture/midi_file_writer.h"

#include <algorithm>

#include "host/capture/whole_file.h"
#include "pc/emulated/timer.h"

namespace host::capture {

namespace {

constexpr const char kTrackName[] = "StormHarbour BBS intro";

void put_variable(std::vector<uint8_t>& out, uint64_t value) {
  uint8_t groups[10];
  int count = 0;
  do {
    groups[count++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (count > 1) out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
  out.push_back(groups[0]);
}

void put_big_endian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

MidiFileWriter::MidiFileWriter(uint32_t clocks_per_tick)
    : clocks_per_tick_(clocks_per_tick), decoder_([this](std::span<const uint8_t> m) { event(m); }) {}

uint32_t MidiFileWriter::tempo() const {
  const uint64_t numerator = uint64_t{kDivision} * clocks_per_tick_ * 1000000;
  return static_cast<uint32_t>((numerator + emulated::kPitHz / 2) / emulated::kPitHz);
}

uint64_t MidiFileWriter::tick_of(uint64_t time) const { return (time + clocks_per_tick_ / 2) / clocks_per_tick_; }

void MidiFileWriter::receive(uint64_t time, uint8_t byte) {
  now_ = time;
  decoder_.feed(byte);
}

void MidiFileWriter::put_event(std::span<const uint8_t> bytes) {
  const uint64_t tick = std::max(tick_of(now_), last_tick_);
  put_variable(track_, tick - last_tick_);
  last_tick_ = tick;
  track_.insert(track_.end(), bytes.begin(), bytes.end());
}

void MidiFileWriter::event(std::span<const uint8_t> m) {
  const uint8_t status = m[0];
  if (status < 0xF0) {
    const uint8_t channel = status & 0x0F;
    const uint8_t kind = status & 0xF0;
    if (kind == 0x90 && m[2] != 0) sounding_[channel].set(m[1]);
    if (kind == 0x80 || (kind == 0x90 && m[2] == 0)) sounding_[channel].reset(m[1]);
    put_event(m);
  } else if (status == 0xF0) {
    // F0, the length of what follows, then the rest up to F7 included.
    const uint8_t start = 0xF0;
    put_event(std::span<const uint8_t>(&start, 1));
    put_variable(track_, m.size() - 1);
    track_.insert(track_.end(), m.begin() + 1, m.end());
  } else if (status == 0xFF) {
    for (uint8_t channel = 0; channel < 16; ++channel)
      for (uint8_t note = 0; note < 128; ++note)
        if (sounding_[channel].test(note)) {
          const uint8_t off[] = {static_cast<uint8_t>(0x80 | channel), note, 0x40};
          put_event(off);
        }
    for (auto& notes : sounding_) notes.reset();
  }
  // Clock, active sensing and the system common messages have no place in
  // a file.
}

std::vector<uint8_t> MidiFileWriter::contents(uint64_t end_time) const {
  std::vector<uint8_t> track;
  const uint32_t t = tempo();
  track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03});
  put_big_endian(track, t, 3);
  track.insert(track.end(), {0x00, 0xFF, 0x03, static_cast<uint8_t>(sizeof kTrackName - 1)});
  track.insert(track.end(), kTrackName, kTrackName + sizeof kTrackName - 1);
  track.insert(track.end(), track_.begin(), track_.end());
  put_variable(track, std::max(tick_of(end_time), last_tick_) - last_tick_);
  track.insert(track.end(), {0xFF, 0x2F, 0x00});

  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
  put_big_endian(file, kDivision, 2);
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  put_big_endian(file, static_cast<uint32_t>(track.size()), 4);
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

std::string MidiFileWriter::save(const std::string& path, uint64_t end_time) const {
  return write_whole_file(path, contents(end_time));
}

}  // namespace host::capture
