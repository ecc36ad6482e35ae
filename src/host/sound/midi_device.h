// Where the General MIDI messages go: a synthesizer that renders sound into
// the mix, or a port of the system that plays them elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace host::sound {

class MidiDevice {
 public:
  virtual ~MidiDevice() = default;
  // One whole message, status byte first (see MidiDecoder).
  virtual void message(std::span<const uint8_t> bytes) = 0;
  // A synthesizer adds `frames` frames of its sound to the two channels; a
  // port renders nothing.
  virtual bool renders() const { return false; }
  virtual void render(float* left, float* right, size_t frames) {
    (void)left, (void)right, (void)frames;
  }
};

}  // namespace host::sound
