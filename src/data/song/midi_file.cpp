#include "midi_file.h"

#include <array>
#include <optional>

#include "data/instruments.h"

namespace song {

namespace {

constexpr uint16_t kTicksPerQuarter = 40;
constexpr uint32_t kMicrosecondsPerQuarter = 800000;

class TrackWriter {
 public:
  void at(uint32_t tick) {
    uint32_t delta = tick - now_;
    now_ = tick;
    uint8_t groups[5];
    int count = 0;
    do {
      groups[count++] = static_cast<uint8_t>(delta & 0x7F);
      delta >>= 7;
    } while (delta != 0);
    while (count-- > 0) bytes_.push_back(static_cast<uint8_t>(groups[count] | (count > 0 ? 0x80 : 0)));
  }
  void put(std::initializer_list<uint8_t> message) { bytes_.insert(bytes_.end(), message); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  uint32_t now_ = 0;
  std::vector<uint8_t> bytes_;
};

void put_be(std::vector<uint8_t>& out, uint32_t value, int width) {
  for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

std::vector<uint8_t> midi_file(const std::vector<PlayedNote>& notes, uint32_t end_tick) {
  TrackWriter track;
  track.at(0);
  track.put({0xFF, 0x51, 0x03, static_cast<uint8_t>(kMicrosecondsPerQuarter >> 16),
             static_cast<uint8_t>(kMicrosecondsPerQuarter >> 8), static_cast<uint8_t>(kMicrosecondsPerQuarter)});
  for (uint8_t channel = 0; channel < kStartupChannels; ++channel) {
    track.at(0);
    track.put({static_cast<uint8_t>(0xC0 | channel), GmProgramTable[channel]});
  }
  std::array<std::optional<uint8_t>, 16> sounding;
  for (const PlayedNote& note : notes) {
    const uint8_t channel = note.channel & 0x0F;
    if (sounding[channel]) {
      track.at(note.tick);
      track.put({static_cast<uint8_t>(0x80 | channel), *sounding[channel], 0});
    }
    if (note.instrument >= 1 && note.instrument <= kInstrumentCount) {
      track.at(note.tick);
      track.put({static_cast<uint8_t>(0xC0 | channel), GmProgramTable[note.instrument - 1u]});
    }
    track.at(note.tick);
    track.put({static_cast<uint8_t>(0x90 | channel), note.note, 127});
    sounding[channel] = note.note;
  }
  for (uint8_t channel = 0; channel < sounding.size(); ++channel) {
    if (!sounding[channel]) continue;
    track.at(end_tick);
    track.put({static_cast<uint8_t>(0x80 | channel), *sounding[channel], 0});
  }
  track.at(end_tick);
  track.put({0xFF, 0x2F, 0x00});

  std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
  put_be(file, 6, 4);
  put_be(file, 0, 2);  // format 0: one track
  put_be(file, 1, 2);
  put_be(file, kTicksPerQuarter, 2);
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  put_be(file, static_cast<uint32_t>(track.bytes().size()), 4);
  file.insert(file.end(), track.bytes().begin(), track.bytes().end());
  return file;
}

}  // namespace song
