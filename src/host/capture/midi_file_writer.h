// What an MPU-401 received, as a Standard MIDI File: format 0, one track,
// one file tick per timer tick of the machine. The raw bytes are decoded into
// whole events first; a System Reset, which a file cannot hold, becomes a
// Note Off for every note it silences.
#pragma once

#include <array>
#include <bitset>
#include <span>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/smf.h"
#include "host/sound/midi_decoder.h"

namespace host::capture {

class MidiFileWriter {
 public:
  // File ticks per quarter note.
  static constexpr uint16_t kDivision = 50;

  // `clocks_per_tick`: the timer's period in machine clocks.
  explicit MidiFileWriter(uint32_t clocks_per_tick);

  // A byte the interface received at machine time `time`; times never go
  // back.
  void receive(uint64_t time, uint8_t byte);

  // The microseconds per quarter note that make one file tick one timer tick.
  uint32_t tempo() const;
  // The whole file, its track ending at machine time `end_time`.
  std::vector<uint8_t> contents(uint64_t end_time) const;
  // Writes the file; returns what went wrong, or an empty string.
  std::string save(const std::string& path, uint64_t end_time) const;

 private:
  uint64_t tick_of(uint64_t time) const;
  void event(std::span<const uint8_t> message);

  uint32_t clocks_per_tick_;
  host::sound::MidiDecoder decoder_;
  uint64_t now_ = 0;        // machine time of the byte being decoded
  smf::Track track_;
  std::array<std::bitset<128>, 16> sounding_{};
};

}  // namespace host::capture
