// The OPL2 output: the one write path, the silence, the two images and their
// flush, the instrument loads and the music's start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/instruments.h"
#include "music/opl2_output.h"
#include "music_recording.h"
#include "support/intro_run.h"
#include "support/sand_scene.h"

namespace {

using music_testing::DeviceTap;
using music_testing::music_machine;
using music_testing::RegisterWrite;
using testing_support::run_as_routine;

// Checks the OPL2 code through its two 256-byte images: OplShadow, which holds what the music
// wants, and OplWritten, which holds what the chip last got. opl_write sends one register and
// records it, opl_flush sends only the registers where the images differ, and opl_silence writes
// to the chip without touching the shadow. Instrument loads fill the shadow and leave the sending
// to the next flush, apart from an immediate key-off. The tests set up the images, call these
// functions inside a routine, and compare the chip's writes, the images and the MIDI bytes with
// written-out lists.
std::vector<RegisterWrite> chip_writes(const emulated::Machine& machine) {
  std::vector<RegisterWrite> out;
  for (const auto& w : machine.log().opl_writes) out.emplace_back(w.reg, w.value);
  return out;
}

std::vector<RegisterWrite> silence_writes() {
  std::vector<RegisterWrite> out;
  // Register 0 is left out, which gives 255 writes. 0x3F is the quietest operator level, where 0
  // would be the loudest.
  for (int reg = 1; reg <= 255; ++reg)
    out.emplace_back(static_cast<uint8_t>(reg), reg >= 0x40 && reg <= 0x5F ? 0x3F : 0x00);
  return out;
}

TEST(OplOutput, WriteSetsIndexThenDataWithDelayReadsBetween) {
  auto machine = music_machine();
  uint8_t written = 0;
  run_as_routine(*machine, [&] {
    opl_write(0xA3, 0x5C);
    written = OplWritten[0xA3];
  });
  std::vector<emulated::PortAccess> expected;
  auto push = [&](uint16_t port, uint8_t value, bool write, int times) {
    for (int i = 0; i < times; ++i) expected.push_back({0, port, value, write});
  };
  push(0x388, 0xA3, true, 1);
  // The chip needs time after each write, and reads of another port supply it: a short pause after
  // the register number, a longer one after the value. The full log is 1 + 6 + 1 + 35 = 43
  // accesses.
  push(0x3C0, 0, false, 6);
  push(0x389, 0x5C, true, 1);
  push(0x3C0, 0, false, 35);
  // The loop below indexes both lists by the same number, so unequal lengths have to stop the test
  // here.
  ASSERT_EQ(machine->log().port_log.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(machine->log().port_log[i].port, expected[i].port) << i;
    EXPECT_EQ(machine->log().port_log[i].write, expected[i].write) << i;
    if (expected[i].write) {
      EXPECT_EQ(machine->log().port_log[i].value, expected[i].value) << i;
    }
  }
  EXPECT_EQ(written, 0x5C);
}

TEST(OplOutput, WriteReachesTheChipAndIsRecordedEvenWhenNothingChanges) {
  auto machine = music_machine();
  uint8_t after_first = 0;
  uint8_t after_second = 0;
  uint8_t after_third = 0;
  run_as_routine(*machine, [&] {
    opl_write(0x20, 0x11);
    after_first = OplWritten[0x20];
    // The same value again must still go out; leaving out unchanged registers is the flush's work,
    // not this function's.
    opl_write(0x20, 0x11);
    after_second = OplWritten[0x20];
    // The written image follows the chip, not the other way round.
    OplWritten[0x20] = 0x99;
    // The image now says 0x99 while the chip holds 0x11. The write must go out and put 0x11 back
    // in the image.
    opl_write(0x20, 0x11);
    after_third = OplWritten[0x20];
  });
  EXPECT_EQ(chip_writes(*machine), (std::vector<RegisterWrite>{{0x20, 0x11}, {0x20, 0x11}, {0x20, 0x11}}));
  EXPECT_EQ(after_first, 0x11);
  EXPECT_EQ(after_second, 0x11);
  EXPECT_EQ(after_third, 0x11);
}

TEST(OplOutput, SilenceWritesRegisters1To255AndLeavesTheShadowAlone) {
  auto machine = music_machine();
  std::vector<uint8_t> written;
  uint8_t shadow_b0 = 0;
  run_as_routine(*machine, [&] {
    // A value other than 0 is planted so that a silence that cleared the shadow would be noticed.
    OplShadow[0xB0] = 0x29;
    opl_silence();
    written.assign(OplWritten, OplWritten + 256);
    shadow_b0 = OplShadow[0xB0];
  });
  EXPECT_EQ(chip_writes(*machine), silence_writes());
  // Register 0 is not written by the silence, so its 0 here is the value the image started with.
  for (int reg = 0; reg < 256; ++reg) EXPECT_EQ(written[reg], reg >= 0x40 && reg <= 0x5F ? 0x3F : 0) << reg;
  EXPECT_EQ(shadow_b0, 0x29);
}

TEST(OplOutput, FlushAfterSilenceWritesTheLevelsBackAndASecondFlushNothing) {
  auto machine = music_machine();
  DeviceTap tap(*machine);
  std::vector<RegisterWrite> first;
  std::vector<RegisterWrite> second;
  bool images_equal = false;
  run_as_routine(*machine, [&] {
    opl_silence();
    // Throws away the 255 writes of the silence so that the next take holds the flush alone.
    tap.take();
    opl_flush();
    first = tap.take().opl;
    opl_flush();
    second = tap.take().opl;
    images_equal = std::equal(OplShadow, OplShadow + 256, OplWritten);
  });
  std::vector<RegisterWrite> levels;
  // The silence left 0x3F in these 32 registers while the shadow still has 0, so they are the only
  // ones that differ.
  for (int reg = 0x40; reg <= 0x5F; ++reg) levels.emplace_back(static_cast<uint8_t>(reg), 0);
  EXPECT_EQ(first, levels);
  EXPECT_TRUE(second.empty());
  EXPECT_TRUE(images_equal);
}

TEST(OplOutput, FlushWritesOnlyDifferencesInRegisterOrder) {
  auto machine = music_machine();
  run_as_routine(*machine, [&] {
    // The registers are set out of order, so the ascending order expected below must come from the
    // flush and not from the order of these lines.
    OplShadow[0xE3] = 1;
    OplShadow[0xC0] = 0x0E;
    OplShadow[0xB0] = 0x29;
    OplShadow[0x20] = 0x02;
    OplShadow[0xA0] = 0x98;
    OplWritten[0xA0] = 0x98;  // already on the chip
    OplWritten[0x60] = 0x44;  // the shadow wants it back to 0
    opl_flush();
  });
  // 0xA0 is missing because both images agree on it, while 0x60 is sent as 0 although the shadow
  // was never set there: a difference counts in either direction.
  EXPECT_EQ(chip_writes(*machine),
            (std::vector<RegisterWrite>{{0x20, 0x02}, {0x60, 0x00}, {0xB0, 0x29}, {0xC0, 0x0E}, {0xE3, 0x01}}));
}

// What an instrument load leaves in the shadow of one channel.
struct LoadCase {
  uint8_t channel;
  uint8_t index;
  // The operators' offsets within each register group; the carrier's is the modulator's plus 3.
  uint8_t modulator;
  uint8_t carrier;
  // The low six bits are 0x3F, the quietest level, and the top two are the key scaling. So 0x7F is
  // 0x40 for the scaling plus 0x3F.
  uint8_t carrier_level;
  uint8_t program;
};
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << "channel " << int(c.channel) << ", instrument " << int(c.index + 1);
}

class OplSetInstrument : public testing::TestWithParam<LoadCase> {};

TEST_P(OplSetInstrument, LoadsTheRecordWithTheCarrierSilentAndSendsItsProgramFirst) {
  const LoadCase& c = GetParam();
  auto machine = music_machine();
  music_testing::enter_uart_mode(machine->mpu);
  std::vector<uint8_t> shadow;
  uint8_t loudness = 0;
  run_as_routine(*machine, [&] {
    opl_set_instrument(c.channel, c.index);
    shadow.assign(OplShadow, OplShadow + 256);
    loudness = ChannelSlotTable[c.channel].loudness;
  });
  const auto& r = InstrumentTable[c.index];
  // Starting from zeros makes the comparison cover the registers that the load must leave alone,
  // among them the channel's frequency and key registers.
  std::vector<uint8_t> expected(256, 0);
  expected[0x20 + c.modulator] = r[0];
  expected[0x20 + c.carrier] = r[1];
  expected[0x40 + c.modulator] = r[2];
  // The record's own byte 3 is not expected here, because the load puts in a silent level until a
  // note sets the volume.
  expected[0x40 + c.carrier] = c.carrier_level;
  expected[0x60 + c.modulator] = r[4];
  expected[0x60 + c.carrier] = r[5];
  expected[0x80 + c.modulator] = r[6];
  expected[0x80 + c.carrier] = r[7];
  expected[0xE0 + c.modulator] = r[8];
  expected[0xE0 + c.carrier] = r[9];
  // This register belongs to the channel and not to an operator, so it is addressed by the channel
  // number.
  expected[0xC0 + c.channel] = r[10];
  EXPECT_EQ(shadow, expected);
  // 63 is 0x3F, the same silent level that went into the carrier's register.
  EXPECT_EQ(loudness, 63);

  // The General MIDI program goes out before the chip hears anything.
  std::vector<uint8_t> midi;
  for (const auto& b : machine->log().midi_bytes) midi.push_back(b.value);
  EXPECT_EQ(midi, (std::vector<uint8_t>{static_cast<uint8_t>(0xC0 + c.channel), c.program}));
  // The log's size stands for "no chip write yet", so only the first one is kept.
  size_t last_midi = 0, first_opl = machine->log().port_log.size();
  for (size_t i = 0; i < machine->log().port_log.size(); ++i) {
    const auto& a = machine->log().port_log[i];
    if (a.write && a.port == 0x330) last_midi = i;
    if (a.write && a.port == 0x388 && first_opl == machine->log().port_log.size()) first_opl = i;
  }
  EXPECT_LT(last_midi, first_opl);
  // The only chip write is the key-off of the channel.
  EXPECT_EQ(chip_writes(*machine), (std::vector<RegisterWrite>{{static_cast<uint8_t>(0xB0 + c.channel), 0}}));
}

// Channels come in threes, with modulators from 0x00, 0x08 and 0x10. Channel 5 is the third of the
// second group, which gives 0x0A and 0x0D. Instrument index 3 is loaded on two channels to show
// that its level does not depend on the channel.
INSTANTIATE_TEST_SUITE_P(Instruments, OplSetInstrument,
                         testing::Values(LoadCase{0, 0, 0x00, 0x03, 0x3F, 12}, LoadCase{1, 1, 0x01, 0x04, 0x3F, 117},
                                         LoadCase{5, 2, 0x0A, 0x0D, 0x3F, 0}, LoadCase{8, 3, 0x12, 0x15, 0x7F, 32},
                                         LoadCase{3, 3, 0x08, 0x0B, 0x7F, 32}, LoadCase{6, 0, 0x10, 0x13, 0x3F, 12}));

TEST(OplOutput, InstrumentLoadKeysTheChannelOffAtOnceAndTheFlushKeysItOnAgain) {
  auto machine = music_machine();
  music_testing::enter_uart_mode(machine->mpu);
  DeviceTap tap(*machine);
  std::vector<RegisterWrite> at_load;
  std::vector<RegisterWrite> at_flush;
  uint8_t shadow_after_load = 0;
  run_as_routine(*machine, [&] {
    OplShadow[0xA4] = 0x41;
    // 0x32 is the key-on bit 0x20, block 4 as 0x10, and 0x02 for the top bits of the frequency.
    OplShadow[0xB4] = 0x32;  // keyed on, block 4
    opl_flush();
    // Drops the writes that started the note, leaving only what the load causes.
    tap.take();
    opl_set_instrument(4, 1);
    at_load = tap.take().opl;
    shadow_after_load = OplShadow[0xB4];
    opl_flush();
    at_flush = tap.take().opl;
  });
  // 0x12 is 0x32 without the key-on bit: the note is released, but its pitch stays as it was.
  EXPECT_EQ(at_load, (std::vector<RegisterWrite>{{0xB4, 0x12}}));
  // The shadow keeps the key-on bit while the chip has lost it. That difference makes the next
  // flush key the channel on again, now with the new instrument in place.
  EXPECT_EQ(shadow_after_load, 0x32);
  // Channel 4's operators are slots 0x09 and 0x0C.
  const auto& r = InstrumentTable[1];
  // Only registers that changed appear. 0xA4 was sent by the first flush, and 0xE9 and 0xEC are
  // absent because this record leaves them at 0. Editing the record so that a byte becomes zero or
  // stops being zero changes this list.
  EXPECT_EQ(at_flush, (std::vector<RegisterWrite>{{0x29, r[0]},
                                                  {0x2C, r[1]},
                                                  {0x49, r[2]},
                                                  {0x4C, 0x3F},
                                                  {0x69, r[4]},
                                                  {0x6C, r[5]},
                                                  {0x89, r[6]},
                                                  {0x8C, r[7]},
                                                  {0xB4, 0x32},
                                                  {0xC4, r[10]}}));
}

TEST(OplOutput, MusicInitVoicesChannels0To3WithTheirProgramsAndFlushes) {
  auto machine = music_machine();
  music_testing::enter_uart_mode(machine->mpu);
  std::vector<uint8_t> shadow;
  std::vector<uint8_t> loudness;
  bool images_equal = false;
  run_as_routine(*machine, [&] {
    opl_silence();
    // Without this the silence's 255 writes would come first in the list examined at the end.
    machine->log().opl_writes.clear();
    music_init();
    shadow.assign(OplShadow, OplShadow + 256);
    for (const auto& row : ChannelSlotTable) loudness.push_back(row.loudness);
    images_equal = std::equal(OplShadow, OplShadow + 256, OplWritten);
  });
  std::vector<uint8_t> midi;
  for (const auto& b : machine->log().midi_bytes) midi.push_back(b.value);
  EXPECT_EQ(midi, (std::vector<uint8_t>{0xC0, 12, 0xC1, 117, 0xC2, 0, 0xC3, 32}));
  // Rows 0 to 3 were set by the loads, and the other five still hold their starting 0.
  EXPECT_EQ(loudness, (std::vector<uint8_t>{63, 63, 63, 63, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(images_equal);
  // 0x03 is the carrier of channel 0 and 0x0B that of channel 3, whose instrument keeps its
  // scaling bit in 0x7F.
  EXPECT_EQ(shadow[0x40 + 0x03], 0x3F);
  EXPECT_EQ(shadow[0x40 + 0x0B], 0x7F);
  EXPECT_EQ(shadow[0xC3], InstrumentTable[3][10]);
  // Nothing keyed on, and channels 4 to 8 not loaded: no channel sounds
  // before the song gives it a note.
  for (int channel = 0; channel < 9; ++channel) EXPECT_EQ(shadow[0xB0 + channel], 0) << channel;
  // These are the carriers of channels 4 to 8. Their level of 0 is no longer the silent one, so
  // they stay quiet only because they are not keyed on.
  for (int slot : {0x0C, 0x0D, 0x13, 0x14, 0x15}) EXPECT_EQ(shadow[0x40 + slot], 0) << slot;
  // Four key-offs, then one flush in register order.
  const auto writes = chip_writes(*machine);
  ASSERT_GE(writes.size(), 4u);
  for (uint8_t channel = 0; channel < 4; ++channel)
    EXPECT_EQ(writes[channel], (RegisterWrite{static_cast<uint8_t>(0xB0 + channel), 0}));
  // Starts at 5 because writes[4] is the first of the flush and has no flushed write before it.
  // Strictly rising numbers also mean that the flush sends no register twice.
  for (size_t i = 5; i < writes.size(); ++i) EXPECT_LT(writes[i - 1].first, writes[i].first) << i;
}

}  // namespace
