// Readers for the sound files the host writes, strict enough to fail on a
// broken file: WAV (16-bit PCM), Standard MIDI File (first track), DOSBox raw
// OPL version 2.0. Each throws std::runtime_error with what is wrong.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

std::vector<uint8_t> read_file(const std::string& path);

struct Wav {
  uint16_t channels;
  uint32_t rate;
  std::vector<int16_t> samples;  // interleaved
};
Wav parse_wav(const std::vector<uint8_t>& bytes);

struct SmfEvent {
  uint64_t tick;
  std::vector<uint8_t> bytes;  // status first; a meta event as FF, type, data
  bool operator==(const SmfEvent&) const = default;
};
struct Smf {
  uint16_t format, tracks, division;
  std::vector<SmfEvent> events;
};
Smf parse_smf(const std::vector<uint8_t>& bytes);

struct DroWrite {
  uint64_t ms;  // the sum of the delays before it
  uint8_t reg, value;
  bool operator==(const DroWrite&) const = default;
};
struct Dro {
  uint32_t pairs, length_ms;
  uint8_t hardware, format, compression, short_delay, long_delay;
  std::vector<uint8_t> codemap;
  std::vector<DroWrite> writes;
  uint64_t total_delay_ms = 0;
};
Dro parse_dro(const std::vector<uint8_t>& bytes);

}  // namespace testing_support
