// The sequencer on small songs: every event kind, the delays, the loop, and
// what reaches the chip and the MIDI device for a note.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "music/opl2_output.h"
#include "music/sequencer.h"
#include "music_recording.h"

namespace {

using music_testing::fixture_song;
using music_testing::FixtureRun;
using music_testing::music_machine;
using music_testing::play_fixture;
using music_testing::RegisterWrite;
using music_testing::TickOutput;

using Bytes = std::vector<uint8_t>;
using Writes = std::vector<RegisterWrite>;

constexpr uint8_t kVelocity = 0x80;  // in a note byte: a velocity follows

// The two pointers select the vector's iterator-range constructor, so this copies all 256
// registers. The copy is needed because OplShadow is a global that later ticks go on changing.
std::vector<uint8_t> shadow_copy() { return {OplShadow, OplShadow + 256}; }

// In the event byte 0x02 the high nibble is the channel and the low nibble the instrument. The
// note byte is 0x80 | 39 = 0xA7, its top bit announcing the velocity byte 0xFE, and 0xD0 ends the
// tick's reading with a delay.
TEST(Sequencer, FirstEventOfTheBassLineVoicesChannel0AsWorkedOut) {
  // Channel 0, instrument 2, note 39 with velocity 254, on a channel that
  // music_init gave instrument 1.
  const auto song = fixture_song({{}, {0x02, kVelocity | 39, 0xFE, 0xD0}});
  auto machine = music_machine();
  std::vector<uint8_t> shadow;
  const FixtureRun run = play_fixture(*machine, song, 1, [&](int) { shadow = shadow_copy(); });

  const std::vector<std::pair<int, uint8_t>> expected{
      {0x20, 0x02}, {0x23, 0x02}, {0x40, 0x22}, {0x43, 0x01}, {0x60, 0xF2}, {0x63, 0xF5}, {0x80, 0x13},
      {0x83, 0x43}, {0xA0, 0x98}, {0xB0, 0x29}, {0xC0, 0x0E}, {0xE0, 0x00}, {0xE3, 0x00}};
  for (auto [reg, value] : expected) EXPECT_EQ(shadow[reg], value) << std::hex << reg;

  // The note's key-off and the instrument's at once, then the flush of what
  // differs from instrument 1: 0x63, 0xC0, 0xE0 and 0xE3 already match.
  EXPECT_EQ(run.ticks[0].opl, (Writes{{0xB0, 0x00}, {0xB0, 0x00}, {0x20, 0x02}, {0x23, 0x02}, {0x40, 0x22},
                                      {0x43, 0x01}, {0x60, 0xF2}, {0x80, 0x13}, {0x83, 0x43}, {0xA0, 0x98},
                                      {0xB0, 0x29}}));
  // A program change to 117 goes out before the Note On for key 39. No Note Off precedes it, as
  // nothing has sounded on the channel yet.
  EXPECT_EQ(run.ticks[0].midi, (Bytes{0xC0, 0x75, 0x90, 0x27, 0x7F}));
}

// A delay counts in steps of five ticks, starting from one step. The short form 0xDn gives (n + 1)
// * 5, so 0xDF is 16 * 5 = 80. The long form puts the low nibble above a second byte: 0xE3 0x10 is
// 0x310 = 784, and 785 * 5 = 3925.
struct DelayCase {
  const char* name;
  Bytes delay;
  uint16_t ticks;
};
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class SequencerDelay : public testing::TestWithParam<DelayCase> {};

// The delay under test stands between two notes, so the gap between the ticks that send MIDI
// measures it. The run goes one tick past the second note, which would also show a stray extra
// event.
TEST_P(SequencerDelay, MakesTheTrackReadAgainThatManyTicksLater) {
  const DelayCase& c = GetParam();
  Bytes track{0x10, 60};
  track.insert(track.end(), c.delay.begin(), c.delay.end());
  // After the second note comes the longest delay, 20480 ticks, so the track reads nothing more
  // before the run ends.
  track.insert(track.end(), {0x10, 62, 0xEF, 0xFF});
  const auto song = fixture_song({{}, track});
  auto machine = music_machine();
  TrackStateRecord after_first{};
  const FixtureRun run = play_fixture(*machine, song, c.ticks + 2, [&](int tick) {
    if (tick == 1) after_first = TrackState[1];
  });
  std::vector<int> note_ticks;
  for (size_t i = 0; i < run.ticks.size(); ++i)
    if (!run.ticks[i].midi.empty()) note_ticks.push_back(static_cast<int>(i + 1));
  EXPECT_EQ(note_ticks, (std::vector<int>{1, 1 + c.ticks}));
  // The tick that reads a delay does not count it down: the full value is still there after tick
  // 1.
  EXPECT_EQ(after_first.countdown, c.ticks);
  EXPECT_EQ(after_first.position, song.starts[1] + 2 + c.delay.size());
  EXPECT_EQ(after_first.loop_position, song.starts[1]);
}

INSTANTIATE_TEST_SUITE_P(Delays, SequencerDelay,
                         testing::Values(DelayCase{"ShortShortest", {0xD0}, 5}, DelayCase{"Short10", {0xD1}, 10},
                                         DelayCase{"ShortLongest", {0xDF}, 80},
                                         DelayCase{"LongShortest", {0xE0, 0x00}, 5},
                                         DelayCase{"Long160", {0xE0, 0x1F}, 160},
                                         DelayCase{"Long1280", {0xE0, 0xFF}, 1280},
                                         DelayCase{"LongHighNibble", {0xE3, 0x10}, 3925},
                                         DelayCase{"LongLongest", {0xEF, 0xFF}, 20480}),
                         [](const auto& test) { return std::string(test.param.name); });

// Channel 4 plays note 60 with instrument 1, channel 1 plays note 62 ten ticks later, and 0xFF
// follows after five more. The loop byte takes no time of its own, so tick 16 = 1 + 10 + 5 already
// plays the first event again, and tick 26 the second.
TEST(Sequencer, LoopReadsTheTrackStartInTheSameTickWithItsInstrumentAgain) {
  // Track 2 starts after two waiting tracks, so its loop point is not 0.
  const Bytes track{0x41, kVelocity | 60, 0xFE, 0xD1, 0x10, 62, 0xD0, 0xFF};
  const auto song = fixture_song({{}, {}, track});
  auto machine = music_machine();
  TrackStateRecord after_loop{};
  uint8_t carrier_after_loop = 0;
  const FixtureRun run = play_fixture(*machine, song, 30, [&](int tick) {
    if (tick == 16) {
      after_loop = TrackState[2];
      carrier_after_loop = OplShadow[0x4C];
    }
  });
  std::vector<int> busy;
  for (size_t i = 0; i < run.ticks.size(); ++i)
    if (!run.ticks[i].midi.empty()) busy.push_back(static_cast<int>(i + 1));
  EXPECT_EQ(busy, (std::vector<int>{1, 11, 16, 26}));
  EXPECT_EQ(run.ticks[0].midi, (Bytes{0xC4, 12, 0x94, 60, 0x7F}));
  // The order within one event shows here: program change, then the Note Off for the key still
  // sounding, then the Note On. On tick 1 the middle message was absent.
  EXPECT_EQ(run.ticks[15].midi, (Bytes{0xC4, 12, 0x84, 60, 0x7F, 0x94, 60, 0x7F}));
  EXPECT_EQ(run.ticks[25].midi, (Bytes{0x81, 62, 0x7F, 0x91, 62, 0x7F}));
  // Note 60 is block 3, F-number 686 (0x2AE). The reloaded instrument and
  // the velocity give back what the chip already has, so only the key-on
  // is flushed.
  EXPECT_EQ(run.ticks[15].opl, (Writes{{0xB4, 0x00}, {0xB4, 0x0E}, {0xB4, 0x2E}}));
  EXPECT_EQ(carrier_after_loop, 0x01);
  // Four bytes past the start: event, note, velocity and the delay 0xD1 have been read again,
  // which also explains the countdown of 10.
  EXPECT_EQ(after_loop.position, song.starts[2] + 4);
  EXPECT_EQ(after_loop.loop_position, song.starts[2]);
  EXPECT_EQ(after_loop.countdown, 10);
}

// Key-offs go to the chip at once, while pitch and key-on wait in the shadow for the flush. The
// second note overwrites the first there, so note 60's F-number never reaches register 0xA1. MIDI
// has no such delay and gets both notes, with a Note Off between them.
TEST(Sequencer, TwoNotesOnOneChannelInOneTickSoundOnlyTheSecondOnTheChip) {
  const auto song = fixture_song({{0x10, 60, 0x10, 64, 0xD0}});
  auto machine = music_machine();
  const FixtureRun run = play_fixture(*machine, song, 1);
  // Note 64 is block 4, F-number 432 (0x1B0).
  EXPECT_EQ(run.ticks[0].opl, (Writes{{0xB1, 0x00}, {0xB1, 0x00}, {0xA1, 0xB0}, {0xB1, 0x31}}));
  EXPECT_EQ(run.ticks[0].midi, (Bytes{0x91, 60, 0x7F, 0x81, 60, 0x7F, 0x91, 64, 0x7F}));
}

// The immediate key-off matters here: the shadow ends the tick with the same 0x2D as before, and
// without the 0x00 written in between the flush would find no difference and the note would not be
// struck again.
TEST(Sequencer, RepeatedNoteIsAKeyOffAtOnceAndAFreshKeyOnAtTheFlush) {
  const auto song = fixture_song({{0x30, kVelocity | 50, 0xFE, 0xD0, 0x30, 50, 0xD0}});
  auto machine = music_machine();
  const FixtureRun run = play_fixture(*machine, song, 6);
  // Note 50 is block 3, F-number 385 (0x181): 0xA3 is not written again.
  EXPECT_EQ(run.ticks[5].opl, (Writes{{0xB3, 0x00}, {0xB3, 0x2D}}));
  EXPECT_EQ(run.ticks[5].midi, (Bytes{0x83, 50, 0x7F, 0x93, 50, 0x7F}));
}

// Event 0x9n is a key off for channel n. It turns 0x32 into 0x12, dropping bit 0x20 but keeping
// block and F-number, so the release fades at the note's own pitch. A note's own key-off differs
// in that it writes 0x00.
TEST(Sequencer, KeyOffClearsOnlyTheKeyOnBitAndSendsNoMidi) {
  const auto song = fixture_song({{0x20, kVelocity | 69, 0xFE, 0xD0, 0x92, 0xD0, 0x9D, 0x99, 0x92, 0xD0}});
  auto machine = music_machine();
  std::vector<uint8_t> after_key_off;
  std::vector<uint8_t> after_more;
  const FixtureRun run = play_fixture(*machine, song, 11, [&](int tick) {
    if (tick == 6) after_key_off = shadow_copy();
    if (tick == 11) after_more = shadow_copy();
  });
  // Note 69 is block 4, F-number 577 (0x241): 0xB2 was 0x32.
  EXPECT_EQ(run.ticks[0].opl.back(), (RegisterWrite{0xB2, 0x32}));
  EXPECT_EQ(run.ticks[5].opl, (Writes{{0xB2, 0x12}}));
  EXPECT_TRUE(run.ticks[5].midi.empty());
  EXPECT_EQ(after_key_off[0xA2], 0x41);
  // Channels 9 to 15 have no key-on bit to clear (0xBD, the rhythm
  // register, included), and a second key off changes nothing.
  EXPECT_TRUE(run.ticks[10].opl.empty());
  EXPECT_TRUE(run.ticks[10].midi.empty());
  EXPECT_EQ(after_more, after_key_off);
}

// The low six bits of a level register are attenuation, so 0x3F is silent and 0 loudest; the top
// two are the key scale. The expected values fit 63 - velocity * 63 / 256, with the quotient
// rounded down: velocity 128 gives 63 - 31 = 32 = 0x20, and 255 gives 1, not 0.
struct VelocityCase {
  const char* name;
  uint8_t instrument;  // as the song numbers them
  uint8_t velocity;
  uint8_t carrier_level;
};
void PrintTo(const VelocityCase& c, std::ostream* os) { *os << c.name; }

class SequencerVelocity : public testing::TestWithParam<VelocityCase> {};

TEST_P(SequencerVelocity, ScalesTheCarrierLevelAndKeepsTheKeyScale) {
  const VelocityCase& c = GetParam();
  const auto song = fixture_song({{static_cast<uint8_t>(0x50 | c.instrument), kVelocity | 70, c.velocity, 0xD0}});
  auto machine = music_machine();
  uint8_t shadow = 0;
  uint8_t written = 0;
  play_fixture(*machine, song, 1, [&](int) {
    shadow = OplShadow[0x4D];  // channel 5's carrier
    // Reading OplWritten as well shows that the level got past the shadow and was flushed within
    // the same tick.
    written = OplWritten[0x4D];
  });
  EXPECT_EQ(shadow, c.carrier_level);
  EXPECT_EQ(written, c.carrier_level);
}

INSTANTIATE_TEST_SUITE_P(Velocities, SequencerVelocity,
                         testing::Values(VelocityCase{"ZeroIsSilent", 1, 0, 0x3F},
                                         VelocityCase{"OneRoundsToSilent", 3, 1, 0x3F},
                                         VelocityCase{"Half", 2, 128, 0x20},
                                         VelocityCase{"TheSongs254", 1, 254, 0x01},
                                         VelocityCase{"Loudest", 2, 255, 0x01},
                                         VelocityCase{"KeyScaleStaysAtZero", 4, 0, 0x7F},
                                         VelocityCase{"KeyScaleStaysAtLoudest", 4, 255, 0x41}),
                         [](const auto& test) { return std::string(test.param.name); });

struct FollowCase {
  const char* name;
  uint8_t second_event;  // the next note on channel 0, without a velocity
  uint8_t carrier_level;
  Bytes midi;
};
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class SequencerNoteWithoutVelocity : public testing::TestWithParam<FollowCase> {};

// Tick 1 sets the carrier to 0x01 with velocity 254, and the second note comes on tick 6. A low
// nibble of 0 loads no instrument, so the level stays. Loading instrument 2 resets the carrier to
// silent, and with no velocity byte nothing raises it again, yet the key-on and the MIDI note
// still go out.
TEST_P(SequencerNoteWithoutVelocity, KeepsTheLevelUnlessAnInstrumentCameWithIt) {
  const FollowCase& c = GetParam();
  const auto song = fixture_song({{0x01, kVelocity | 60, 0xFE, 0xD0, c.second_event, 62, 0xD0}});
  auto machine = music_machine();
  uint8_t level = 0;
  const FixtureRun run = play_fixture(*machine, song, 6, [&](int tick) {
    if (tick == 6) level = OplWritten[0x43];
  });
  EXPECT_EQ(level, c.carrier_level);
  EXPECT_EQ(run.ticks[5].midi, c.midi);
  EXPECT_EQ(run.ticks[5].opl.back(), (RegisterWrite{0xB0, 0x31}));  // note 62 keyed on
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SequencerNoteWithoutVelocity,
    testing::Values(FollowCase{"SameInstrumentKeepsTheVelocity", 0x00, 0x01, {0x80, 60, 0x7F, 0x90, 62, 0x7F}},
                    FollowCase{"NewInstrumentIsSilentOnTheChipOnly",
                               0x02,
                               0x3F,
                               {0xC0, 117, 0x80, 60, 0x7F, 0x90, 62, 0x7F}}),
    [](const auto& test) { return std::string(test.param.name); });

// The key_block value is 0x20 for key-on, plus the block times 4, plus the top two bits of the
// F-number. The cases fit block (note - 13) / 12: note 39 gives block 2 with F-number 0x198, hence
// 0x98 and 0x20 + 0x08 + 0x01 = 0x29.
struct PitchCase {
  uint8_t note;
  uint8_t f_low;
  uint8_t key_block;
};
void PrintTo(const PitchCase& c, std::ostream* os) { *os << "note " << int(c.note); }

class SequencerPitch : public testing::TestWithParam<PitchCase> {};

TEST_P(SequencerPitch, GivesBlockAndFNumberOfTheNote) {
  const PitchCase& c = GetParam();
  // The low nibble is 0, so no instrument is loaded and the pitch registers are the only ones the
  // flush has to write.
  const auto song = fixture_song({{0x10, c.note, 0xD0}});
  auto machine = music_machine();
  const FixtureRun run = play_fixture(*machine, song, 1);
  const Writes& w = run.ticks[0].opl;
  // The key-off at once, then the flush of the two pitch registers.
  EXPECT_EQ(w, (Writes{{0xB1, 0x00}, {0xA1, c.f_low}, {0xB1, c.key_block}}));
  EXPECT_EQ(run.ticks[0].midi, (Bytes{0x91, c.note, 0x7F}));
}

// The lowest note, the first C (which shares the block of the C sharp below
// it), the next C sharp, the worked example's note, A 440, two high notes.
INSTANTIATE_TEST_SUITE_P(Notes, SequencerPitch,
                         testing::Values(PitchCase{13, 0x6B, 0x21}, PitchCase{24, 0xAE, 0x22},
                                         PitchCase{25, 0x6B, 0x25}, PitchCase{39, 0x98, 0x29},
                                         PitchCase{69, 0x41, 0x32}, PitchCase{100, 0xB0, 0x3D},
                                         PitchCase{108, 0xAE, 0x3E}));

// The four tracks use channels 6, 0, 2 and 3, so track order differs from channel order. MIDI
// messages and immediate key-offs follow the tracks; the flush follows register numbers instead.
TEST(Sequencer, TracksAreReadInOrderAndOneFlushEndsTheTick) {
  const auto song = fixture_song({{0x60, 61, 0xD0}, {0x00, 40, 0xD0}, {0x20, 70, 0xD0}, {0x30, 45, 0xD0}});
  auto machine = music_machine();
  const FixtureRun run = play_fixture(*machine, song, 1);
  EXPECT_EQ(run.ticks[0].midi,
            (Bytes{0x96, 61, 0x7F, 0x90, 40, 0x7F, 0x92, 70, 0x7F, 0x93, 45, 0x7F}));
  const Writes& w = run.ticks[0].opl;
  // An assertion rather than an expectation, because the next line forms an iterator four writes
  // in.
  ASSERT_GE(w.size(), 4u);
  EXPECT_EQ(Writes(w.begin(), w.begin() + 4), (Writes{{0xB6, 0}, {0xB0, 0}, {0xB2, 0}, {0xB3, 0}}));
  // Starts at 5 so that the first pair compared lies wholly in the flush; w[4] may well be below
  // the last key-off, 0xB3. Strictly rising numbers also prove that no register is flushed twice.
  for (size_t i = 5; i < w.size(); ++i) EXPECT_LT(w[i - 1].first, w[i].first) << i;
}

// 0xD2 is 3 * 5 = 15 ticks. The countdown is seen at 15 after tick 1 and at 1 after tick 15; tick
// 16 takes it to zero, reads the next note and loads 15 anew, so 0 is never seen between ticks.
TEST(Sequencer, TrackWaitsUntilItsCountdownRunsOut) {
  const auto song = fixture_song({{}, {0x10, 60, 0xD2, 0x10, 61, 0xD2}});
  auto machine = music_machine();
  std::vector<uint16_t> countdowns;
  const FixtureRun run = play_fixture(*machine, song, 16, [&](int) { countdowns.push_back(TrackState[1].countdown); });
  EXPECT_EQ(countdowns, (std::vector<uint16_t>{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 15}));
  for (int tick = 2; tick <= 15; ++tick) {
    EXPECT_TRUE(run.ticks[tick - 1].opl.empty()) << tick;
    EXPECT_TRUE(run.ticks[tick - 1].midi.empty()) << tick;
  }
  EXPECT_EQ(run.ticks[15].midi, (Bytes{0x81, 60, 0x7F, 0x91, 61, 0x7F}));
}

}  // namespace
