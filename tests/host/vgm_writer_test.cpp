// The VGM writer on small streams, read back with the test's own reader:
// waits of every length, writes to any address at their exact samples, and
// a loop point placed between writes.
#include "host/capture/vgm_writer.h"

#include <gtest/gtest.h>

#include "host/sound/sample_clock.h"
#include "support/vgm_file.h"

namespace {

using host::capture::VgmWriter;
using testing_support::parse_vgm;
using testing_support::VgmWrite;

// The first machine time of a sample at 44,100 Hz.
uint64_t at(uint64_t sample) { return host::sound::first_time_of(sample, VgmWriter::kRate); }

TEST(VgmWriter, WaitsOfEveryLengthAddUpToTheWritesSamples) {
  // Gaps around each wait command's limits: short waits of 1 to 16, the 735
  // and 882 samples of a 60 Hz and a 50 Hz frame, and word waits beyond 65535.
  const std::vector<uint64_t> gaps{1, 2, 15, 16, 17, 734, 735, 736, 881, 882, 883, 65535, 65536, 200000};
  std::vector<host::capture::VgmWrite> writer;
  std::vector<VgmWrite> expected;
  uint64_t sample = 0;
  writer.push_back({0, 0x01, 0x20});
  expected.push_back({0, 0x01, 0x20});
  for (size_t i = 0; i < gaps.size(); ++i) {
    sample += gaps[i];
    const auto reg = static_cast<uint8_t>(0xA0 + i);
    writer.push_back({at(sample), reg, static_cast<uint8_t>(i)});
    // The last time of a sample still falls into it.
    writer.push_back({at(sample + 1) - 1, 0xFF, static_cast<uint8_t>(i)});
    expected.push_back({sample, reg, static_cast<uint8_t>(i)});
    expected.push_back({sample, 0xFF, static_cast<uint8_t>(i)});
  }
  const auto vgm = parse_vgm(host::capture::vgm_file(writer, at(sample + 10), std::nullopt, {}));
  EXPECT_EQ(vgm.writes, expected);
  EXPECT_EQ(vgm.wait_total, sample + 10);
  EXPECT_FALSE(vgm.loops);
  EXPECT_EQ(vgm.version, 0x151u);
  EXPECT_EQ(vgm.ym3812_clock, 3579545u);
}

struct LoopCase {
  const char* name;
  uint64_t start, end;  // samples
  size_t loop_write;    // the first write after the loop point
  size_t writes;        // writes kept
};

class VgmWriterLoop : public testing::TestWithParam<LoopCase> {};

// Writes at samples 0, 100, 100, 300 and 500.
TEST_P(VgmWriterLoop, TheLoopPointFallsBeforeTheFirstWriteAtItsSample) {
  const LoopCase& c = GetParam();
  std::vector<host::capture::VgmWrite> writes;
  for (const uint64_t sample : {0, 100, 100, 300, 500}) writes.push_back({at(sample), 0xB0, static_cast<uint8_t>(sample / 4)});
  const auto vgm = parse_vgm(host::capture::vgm_file(writes, at(1000), VgmWriter::Loop{at(c.start), at(c.end)}, {}));
  ASSERT_TRUE(vgm.loops);
  EXPECT_EQ(vgm.loop_sample, c.start);
  EXPECT_EQ(vgm.loop_write, c.loop_write);
  EXPECT_EQ(vgm.writes.size(), c.writes);
  EXPECT_EQ(vgm.wait_total, c.end);
  EXPECT_EQ(vgm.loop_samples, c.end - c.start);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VgmWriterLoop,
    testing::Values(LoopCase{"OnTwoWrites", 100, 300, 1, 3}, LoopCase{"BetweenWrites", 200, 400, 3, 4},
                    LoopCase{"AtTheStart", 0, 500, 0, 4}, LoopCase{"AfterTheLastWrite", 600, 700, 5, 5},
                    LoopCase{"EndAtAWriteLeavesItOut", 300, 500, 3, 4}),
    [](const testing::TestParamInfo<LoopCase>& p) { return std::string(p.param.name); });

TEST(VgmWriter, TheTagHoldsItsElevenStrings) {
  host::capture::VgmTag tag{"Title", "Game", "System", "Author", "1994", "Maker", "Notes"};
  const auto vgm = parse_vgm(host::capture::vgm_file({}, 0, std::nullopt, tag));
  EXPECT_EQ(vgm.tag, (std::vector<std::string>{"Title", "", "Game", "", "System", "", "Author", "", "1994", "Maker",
                                               "Notes"}));
  EXPECT_TRUE(vgm.writes.empty());
  EXPECT_EQ(vgm.wait_total, 0u);
}

}  // namespace
