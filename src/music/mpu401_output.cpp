#include "music/mpu401_output.h"

#include "pc/ports.h"
#include "pc/program_variable.h"

PROGRAM_VARIABLE bool MpuTimedOut = false;
PROGRAM_VARIABLE uint8_t MidiLastNote[kMidiChannels] = {};

namespace {

constexpr uint8_t kMaxStatusReads = 255;
constexpr uint8_t kCommandReset = 0xFF;
constexpr uint8_t kCommandEnterUart = 0x3F;
constexpr uint8_t kMidiSystemReset = 0xFF;
constexpr uint8_t kMidiProgramChange = 0xC0;
constexpr uint8_t kMidiNoteOff = 0x80;
constexpr uint8_t kMidiNoteOn = 0x90;
constexpr uint8_t kMidiFullVelocity = 0x7F;

// The interface answers a command with one byte, which nobody looks at.
void take_acknowledge() {
  mpu_wait(kMpuBitNothingToRead);
  (void)pc::in8(kMpuDataPort);
}

}  // namespace

// No pc::idle() here: the wait runs inside the timer interrupt, and its bound
// is counted in status reads, not in time.
void mpu_wait(uint8_t bit) {
  if (MpuTimedOut) return;
  const uint8_t mask = static_cast<uint8_t>(1u << bit);
  for (uint8_t reads = 0; reads < kMaxStatusReads; ++reads)
    if ((pc::in8(MpuPort) & mask) == 0) return;
  MpuTimedOut = true;
}

void mpu_send(uint8_t byte) {
  mpu_wait(kMpuBitCannotSend);
  pc::out8(kMpuDataPort, byte);
}

void mpu_reset() {
  pc::out8(MpuPort, kCommandReset);
  take_acknowledge();
  pc::out8(MpuPort, kCommandEnterUart);
  take_acknowledge();
  mpu_send(kMidiSystemReset);
}

void midi_program_change(uint8_t channel, uint8_t program) {
  mpu_send(static_cast<uint8_t>(kMidiProgramChange + channel));
  mpu_send(program);
}

void midi_play_note(uint8_t channel, uint8_t note) {
  const uint8_t previous = MidiLastNote[channel];
  if (previous != 0) {
    mpu_send(static_cast<uint8_t>(kMidiNoteOff + channel));
    mpu_send(previous);
    mpu_send(kMidiFullVelocity);
  }
  mpu_send(static_cast<uint8_t>(kMidiNoteOn + channel));
  mpu_send(note);
  mpu_send(kMidiFullVelocity);
  MidiLastNote[channel] = note;
}
