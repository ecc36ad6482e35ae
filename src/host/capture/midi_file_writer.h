// What an MPU-401 received, as a Standard MIDI File: format 0, one track,
// one file tick per timer tick of the machine. The raw bytes are decoded into
// whole events first; a System Reset, which a file cannot hold, becomes a
// Note Off for every note it silences.
#pragma once

#include "host/capture/byte_sink.h"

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

  // Writes into `out` as the bytes come; `clocks_per_tick`: the timer's
  // period in machine clocks.
  MidiFileWriter(ByteSink& out, uint32_t clocks_per_tick);

  // A byte the interface received at machine time `time`; times never go
  // back.
  void receive(uint64_t time, uint8_t byte);
  // Ends the track at machine time `end_time` and gives the header its
  // track's length.
  void finish(uint64_t end_time);

  // The microseconds per quarter note that make one file tick one timer tick.
  uint32_t tempo() const;

 private:
  uint64_t tick_of(uint64_t time) const;
  void event(std::span<const uint8_t> message);
  void flush();

  ByteSink& out_;
  uint32_t clocks_per_tick_;
  host::sound::MidiDecoder decoder_;
  uint64_t now_ = 0;        // machine time of the byte being decoded
  smf::Track track_;
  uint64_t track_start_ = 0;  // where the track's events begin in the file
  std::array<std::bitset<128>, 16> sounding_{};
};

// The whole file in memory, for bytes received at their times.
struct ReceivedByte {
  uint64_t time;
  uint8_t value;
};
std::vector<uint8_t> midi_file(uint32_t clocks_per_tick, const std::vector<ReceivedByte>& bytes, uint64_t end_time);

}  // namespace host::capture
