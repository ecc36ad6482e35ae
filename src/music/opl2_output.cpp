#include "music/opl2_output.h"

#include "data/instruments.h"
#include "music/mpu401_output.h"
#include "pc/ports.h"
#include "pc/program_variable.h"

PROGRAM_VARIABLE uint8_t OplShadow[256] = {};
PROGRAM_VARIABLE uint8_t OplWritten[256] = {};

// Only loudness changes; the slots are the chip's fixed operator layout.
PROGRAM_VARIABLE ChannelSlotRecord ChannelSlotTable[kOplChannels] = {
    {0, 0x00, 0x03}, {0, 0x01, 0x04}, {0, 0x02, 0x05}, {0, 0x08, 0x0B}, {0, 0x09, 0x0C},
    {0, 0x0A, 0x0D}, {0, 0x10, 0x13}, {0, 0x11, 0x14}, {0, 0x12, 0x15},
};

namespace {

// The instruments that music_init loads: channel k gets entry k.
constexpr uint8_t kInitialVoicedChannels = 4;

uint8_t reg_at(uint8_t base, uint8_t offset) { return static_cast<uint8_t>(base + offset); }

}  // namespace

void opl_delay(uint8_t count) {
  for (uint8_t i = 0; i < count; ++i) (void)pc::in8(kOplDelayPort);
}

void opl_write(uint8_t reg, uint8_t value) {
  OplWritten[reg] = value;
  pc::out8(kOplIndexPort, reg);
  opl_delay(kOplDelayAfterIndex);
  pc::out8(kOplDataPort, value);
  opl_delay(kOplDelayAfterData);
}

// Register 0 is the chip's test register and stays alone.
void opl_silence() {
  uint8_t reg = 1;
  do {
    const bool level = reg >= kOplLevel && reg < kOplLevel + 0x20;
    opl_write(reg, level ? kOplLevelMask : 0);
  } while (++reg != 0);
}

void opl_set_instrument(uint8_t channel, uint8_t index) {
  const InstrumentRecord& r = InstrumentTable[index];
  ChannelSlotRecord& slots = ChannelSlotTable[channel];
  midi_program_change(channel, GmProgramTable[index]);
  OplShadow[reg_at(kOplFeedback, channel)] = r[10];
  // The shadow keeps its key-on bit, so the next flush keys the channel on
  // again.
  const uint8_t key_block = reg_at(kOplKeyBlock, channel);
  opl_write(key_block, static_cast<uint8_t>(OplShadow[key_block] & ~kOplKeyOn));
  slots.loudness = static_cast<uint8_t>(~r[3] & kOplLevelMask);

  const uint8_t m = slots.modulator_slot;
  OplShadow[reg_at(kOplLevel, m)] = r[2];
  OplShadow[reg_at(kOplCharacter, m)] = r[0];
  OplShadow[reg_at(kOplAttackDecay, m)] = r[4];
  OplShadow[reg_at(kOplSustainRelease, m)] = r[6];
  OplShadow[reg_at(kOplWaveform, m)] = r[8];

  // The carrier stays silent until a note brings a velocity.
  const uint8_t c = slots.carrier_slot;
  OplShadow[reg_at(kOplLevel, c)] = static_cast<uint8_t>((r[3] & kOplKeyScaleMask) | kOplLevelMask);
  OplShadow[reg_at(kOplCharacter, c)] = r[1];
  OplShadow[reg_at(kOplAttackDecay, c)] = r[5];
  OplShadow[reg_at(kOplSustainRelease, c)] = r[7];
  OplShadow[reg_at(kOplWaveform, c)] = r[9];
}

// Channels 4 to 8 are left alone: the song gives each of 4 to 7 its
// instrument with its first note and never sounds channel 8.
void music_init() {
  for (uint8_t channel = 0; channel < kInitialVoicedChannels; ++channel) opl_set_instrument(channel, channel);
  opl_flush();
}

void opl_flush() {
  uint8_t reg = 0;
  do {
    if (OplShadow[reg] != OplWritten[reg]) opl_write(reg, OplShadow[reg]);
  } while (++reg != 0);
}
