// The song's four FM instruments, register values as the YM3812 takes them,
// and the General MIDI program that stands in for each on the MIDI device.
#pragma once

#include <stdint.h>

inline constexpr uint8_t kInstrumentCount = 4;
inline constexpr uint8_t kInstrumentRecordSize = 11;

// Bytes, by the register each feeds: 0x20 modulator, 0x20 carrier, 0x40
// modulator, 0x40 carrier (key-scale level; its total level is the
// loudness), 0x60 modulator, 0x60 carrier, 0x80 modulator, 0x80 carrier,
// 0xE0 modulator, 0xE0 carrier, 0xC0 of the channel.
using InstrumentRecord = uint8_t[kInstrumentRecordSize];

// The song numbers the instruments 1 to 4; entry k is number k + 1.
inline constexpr InstrumentRecord InstrumentTable[kInstrumentCount] = {
    {0x32, 0x11, 0x44, 0x00, 0xF8, 0xF5, 0xFF, 0x7F, 0x00, 0x00, 0x0E},
    {0x02, 0x02, 0x22, 0x00, 0xF2, 0xF5, 0x13, 0x43, 0x00, 0x00, 0x0E},
    {0x05, 0x01, 0x4E, 0x00, 0xDA, 0xF9, 0x25, 0x15, 0x00, 0x00, 0x0A},
    {0x11, 0x01, 0x8A, 0x40, 0xF1, 0xF1, 0x11, 0xB3, 0x00, 0x00, 0x01},
};

// 0-based, as a Program Change carries them: Marimba, Melodic Tom, Acoustic
// Grand Piano, Acoustic Bass.
inline constexpr uint8_t GmProgramTable[kInstrumentCount] = {12, 117, 0, 32};

// What the chip and a Program Change can take.
constexpr bool instruments_fit() {
  for (uint8_t k = 0; k < kInstrumentCount; ++k) {
    const auto& r = InstrumentTable[k];
    if (r[8] > 3 || r[9] > 3) return false;  // four waveforms
    if (r[10] > 0x0F) return false;          // feedback and connection only
    if (GmProgramTable[k] > 127) return false;
  }
  return true;
}
static_assert(instruments_fit(), "an instrument holds a value its register or a Program Change cannot take");
