// The DOSBox raw OPL capture (version 2.0), read back.
#include "host/capture/dro_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/sound_files.h"

namespace {

using host::capture::DroWriter;

constexpr uint64_t kHz = 1193182;

using testing_support::Dro;
using Write = testing_support::DroWrite;

Dro parse(const std::vector<uint8_t>& bytes) { return testing_support::parse_dro(bytes); }

TEST(DroWriter, HeaderCodeMapDelaysAndPairs) {
  DroWriter writer;
  // The times of timer ticks 0, 1, 2 and 50, and one after a long pause.
  const uint64_t tick = 23863;
  writer.write(0, 0x01, 0x00);
  writer.write(0, 0xB0, 0x00);
  writer.write(tick, 0xA0, 0x57);
  writer.write(tick, 0xB0, 0x31);
  writer.write(2 * tick, 0xB0, 0x11);
  writer.write(50 * tick, 0xA0, 0x81);
  writer.write(50 * tick + 300 * kHz / 1000 * 3, 0x40, 0x3F);  // 900 ms later
  const Dro d = parse(writer.contents(60 * kHz));

  EXPECT_EQ(d.hardware, 0);  // OPL2
  EXPECT_EQ(d.format, 0);
  EXPECT_EQ(d.compression, 0);
  EXPECT_EQ(d.codemap, (std::vector<uint8_t>{0x01, 0xB0, 0xA0, 0x40}));
  EXPECT_EQ(d.short_delay, 4);
  EXPECT_EQ(d.long_delay, 5);
  EXPECT_EQ(d.length_ms, 60000u);
  // Each write at its millisecond: 20 ms a tick (19.9995 ms, rounded).
  const std::vector<Write> expected = {
      {0, 0x01, 0x00},  {0, 0xB0, 0x00},  {20, 0xA0, 0x57},  {20, 0xB0, 0x31},
      {40, 0xB0, 0x11}, {1000, 0xA0, 0x81}, {1900, 0x40, 0x3F},
  };
  EXPECT_EQ(d.writes, expected);
  // 7 writes; delays 20, 20, 960 (= 3 x 256 + 192, a long and a short
  // pair) and 900 (= 3 x 256 + 132).
  EXPECT_EQ(d.pairs, 7u + 1 + 1 + 2 + 2);
}

TEST(DroWriter, DelaysLongerThanOneLongCodeAreSplit) {
  DroWriter writer;
  writer.write(0, 0x20, 0x01);
  writer.write(100 * kHz, 0x20, 0x02);  // 100 s: more than 256 x 256 ms
  const Dro d = parse(writer.contents(100 * kHz));
  ASSERT_EQ(d.writes.size(), 2u);
  EXPECT_EQ(d.writes[1], (Write{100000, 0x20, 0x02}));
  EXPECT_EQ(d.total_delay_ms, 100000u);
}

TEST(DroWriter, OnlyTheChipsRegistersAreKept) {
  DroWriter writer;
  // A full reset of the register file, as a silencing routine does.
  for (int reg = 1; reg <= 255; ++reg) writer.write(0, static_cast<uint8_t>(reg), reg >= 0x40 && reg <= 0x5F ? 0x3F : 0);
  const Dro d = parse(writer.contents(0));
  EXPECT_EQ(writer.writes_kept(), 123u);
  EXPECT_EQ(writer.writes_dropped(), 132u);
  EXPECT_EQ(d.codemap.size(), 123u);
  EXPECT_LT(d.long_delay, 128);  // codes 128 and up would mean a second chip
  for (const int reg : {0x01, 0x04, 0x08, 0x20, 0x35, 0x40, 0x55, 0x75, 0x95, 0xA8, 0xB8, 0xBD, 0xC8, 0xE0, 0xF5})
    EXPECT_TRUE(host::capture::is_opl2_register(static_cast<uint8_t>(reg))) << std::hex << reg;
  for (const int reg : {0x00, 0x05, 0x09, 0x1F, 0x26, 0x27, 0x2E, 0x36, 0x56, 0xA9, 0xB9, 0xBE, 0xC9, 0xD0, 0xF6})
    EXPECT_FALSE(host::capture::is_opl2_register(static_cast<uint8_t>(reg))) << std::hex << reg;
  // The 0x40 group's 18 registers keep their values.
  int attenuated = 0;
  for (const auto& w : d.writes) attenuated += (w.reg & 0xE0) == 0x40 && w.value == 0x3F;
  EXPECT_EQ(attenuated, 18);
}

}  // namespace
