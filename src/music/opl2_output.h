// The song's FM side: the OPL2 register file through a wanted and a written
// image, flushed once a tick.
#pragma once

#include <stdint.h>

inline constexpr uint8_t kOplChannels = 9;

inline constexpr uint16_t kOplIndexPort = 0x388;
inline constexpr uint16_t kOplDataPort = 0x389;
// Reading the VGA attribute controller's address port changes nothing and
// takes a bus cycle: it times the chip's settling after a write.
inline constexpr uint16_t kOplDelayPort = 0x3C0;
inline constexpr uint8_t kOplDelayAfterIndex = 6;
inline constexpr uint8_t kOplDelayAfterData = 35;

// Register groups: operator registers add a slot, channel registers a channel.
inline constexpr uint8_t kOplCharacter = 0x20;
inline constexpr uint8_t kOplLevel = 0x40;
inline constexpr uint8_t kOplAttackDecay = 0x60;
inline constexpr uint8_t kOplSustainRelease = 0x80;
inline constexpr uint8_t kOplFNumberLow = 0xA0;
inline constexpr uint8_t kOplKeyBlock = 0xB0;
inline constexpr uint8_t kOplFeedback = 0xC0;
inline constexpr uint8_t kOplWaveform = 0xE0;

inline constexpr uint8_t kOplKeyOn = 0x20;
inline constexpr uint8_t kOplLevelMask = 0x3F;  // the total level; 0x3F is silent
inline constexpr uint8_t kOplKeyScaleMask = 0xC0;

// The values the music wants in each register, and the values last written.
extern uint8_t OplShadow[256];
extern uint8_t OplWritten[256];

struct ChannelSlotRecord {
  uint8_t loudness;  // 0..63, from the channel's instrument; scales velocities
  uint8_t modulator_slot;
  uint8_t carrier_slot;
};

extern ChannelSlotRecord ChannelSlotTable[kOplChannels];

// Reads the delay port `count` times.
void opl_delay(uint8_t count);
// Every write to the chip goes through here, so OplWritten stays true.
void opl_write(uint8_t reg, uint8_t value);
// Keys every channel off and puts every operator at full attenuation.
void opl_silence();
// Loads InstrumentTable[index] into the channel's shadow, keys the channel
// off on the chip at once and sends the MIDI program first.
void opl_set_instrument(uint8_t channel, uint8_t index);
void music_init();
// Writes every register whose wanted value differs from the written one.
void opl_flush();
