// Turns the raw byte stream that reaches an MPU-401 into whole MIDI
// messages: running status expanded, real-time bytes (0xF8-0xFF) passed on
// at once wherever they fall, without disturbing the message around them.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace host::sound {

class MidiDecoder {
 public:
  // Receives each complete message, its status byte first. A System
  // Exclusive message comes whole, from 0xF0 to 0xF7.
  using Sink = std::function<void(std::span<const uint8_t> message)>;

  explicit MidiDecoder(Sink sink) : sink_(std::move(sink)) {}

  void feed(uint8_t byte);

 private:
  void start(uint8_t status);
  void complete();

  Sink sink_;
  std::vector<uint8_t> message_;  // status and the data bytes so far
  size_t expected_ = 0;           // data bytes a complete message has
  uint8_t running_status_ = 0;    // 0: none
  bool in_sysex_ = false;
};

// How many data bytes follow this status byte (0x80-0xF7); System
// Exclusive, whose length is open, counts as 0.
size_t midi_data_length(uint8_t status);

}  // namespace host::sound
