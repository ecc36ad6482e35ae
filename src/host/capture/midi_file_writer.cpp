#include "host/capture/midi_file_writer.h"

#include "host/capture/whole_file.h"
#include "pc/emulated/timer.h"

namespace host::capture {

namespace {

constexpr const char kTrackName[] = "StormHarbour BBS intro";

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

void MidiFileWriter::event(std::span<const uint8_t> m) {
  const uint8_t status = m[0];
  if (status < 0xF0) {
    const uint8_t channel = status & 0x0F;
    const uint8_t kind = status & 0xF0;
    if (kind == 0x90 && m[2] != 0) sounding_[channel].set(m[1]);
    if (kind == 0x80 || (kind == 0x90 && m[2] == 0)) sounding_[channel].reset(m[1]);
    track_.put(tick_of(now_), m);
  } else if (status == 0xF0) {
    track_.put_sysex(tick_of(now_), m);
  } else if (status == 0xFF) {
    for (uint8_t channel = 0; channel < 16; ++channel)
      for (uint8_t note = 0; note < 128; ++note)
        if (sounding_[channel].test(note)) {
          const uint8_t off[] = {static_cast<uint8_t>(0x80 | channel), note, 0x40};
          track_.put(tick_of(now_), off);
        }
    for (auto& notes : sounding_) notes.reset();
  }
  // Clock, active sensing and the system common messages have no place in
  // a file.
}

std::vector<uint8_t> MidiFileWriter::contents(uint64_t end_time) const {
  smf::Track track;
  track.put_tempo(0, tempo());
  track.put_name(0, std::span<const char>(kTrackName, sizeof kTrackName - 1));
  track.append(track_);
  track.end(tick_of(end_time));
  return smf::file(kDivision, track);
}

std::string MidiFileWriter::save(const std::string& path, uint64_t end_time) const {
  return write_whole_file(path, contents(end_time));
}

}  // namespace host::capture
