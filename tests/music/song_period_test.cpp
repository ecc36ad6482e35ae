// The real song played by the real intro on the emulated PC, over two whole
// periods: its first tick, the load it puts on each tick, and the period of
// 9795 ticks after which both devices hear the song again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "data/song.h"
#include "music/opl2_output.h"
#include "music/sequencer.h"
#include "music_recording.h"

namespace {

using music_testing::midi_messages;
using music_testing::record_intro_ticks;
using music_testing::RegisterWrite;
using music_testing::TickOutput;

constexpr int kPeriod = 9795;

// The state the song leaves after a tick, as the frame that follows sees it.
struct Snapshot {
  std::array<TrackStateRecord, kTrackCount> tracks;
  std::array<uint8_t, 256> shadow;
};

struct Recording {
  std::vector<TickOutput> ticks;  // ticks[k - 1] is tick k
  std::vector<Snapshot> after;    // after[k] follows tick k; after[0] is start-up's
};

// One run of the intro for two periods and a little more, shared by the
// tests below.
const Recording& two_periods() {
  static const Recording recording = [] {
    Recording r;
    r.after.resize(2 * kPeriod + 3);
    r.ticks = record_intro_ticks(2 * kPeriod + 1, [&r](long frame) {
      const size_t tick = static_cast<size_t>(frame - 1);
      if (tick >= r.after.size()) return;
      Snapshot& s = r.after[tick];
      std::copy(std::begin(TrackState), std::end(TrackState), s.tracks.begin());
      std::copy(std::begin(OplShadow), std::end(OplShadow), s.shadow.begin());
    });
    return r;
  }();
  return recording;
}

const TickOutput& tick(int k) { return two_periods().ticks.at(static_cast<size_t>(k - 1)); }

bool is_note_on(const std::vector<uint8_t>& m) { return (m[0] & 0xF0) == 0x90; }
bool is_note_off(const std::vector<uint8_t>& m) { return (m[0] & 0xF0) == 0x80; }
int channel_of(const std::vector<uint8_t>& m) { return m[0] & 0x0F; }

TEST(SongPlayback, FirstTickVoicesTheBassLineAsWorkedOut) {
  ASSERT_EQ(SongData[TrackStart[1]], 0x02);
  ASSERT_EQ(SongData[TrackStart[1] + 1], 0xA7);
  ASSERT_EQ(SongData[TrackStart[1] + 2], 0xFE);
  const auto& shadow = two_periods().after[1].shadow;
  const std::vector<std::pair<int, uint8_t>> expected{
      {0x20, 0x02}, {0x23, 0x02}, {0x40, 0x22}, {0x43, 0x01}, {0x60, 0xF2}, {0x63, 0xF5}, {0x80, 0x13},
      {0x83, 0x43}, {0xA0, 0x98}, {0xB0, 0x29}, {0xC0, 0x0E}, {0xE0, 0x00}, {0xE3, 0x00}};
  for (auto [reg, value] : expected) EXPECT_EQ(shadow[reg], value) << std::hex << reg;
  // Track 0 reads nothing but its delay, so track 1's event comes first.
  const auto messages = midi_messages(tick(1).midi);
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[0], (std::vector<uint8_t>{0xC0, 0x75}));
  EXPECT_EQ(messages[1], (std::vector<uint8_t>{0x90, 0x27, 0x7F}));
  EXPECT_EQ(tick(1).opl.at(0), (RegisterWrite{0xB0, 0}));
  EXPECT_EQ(tick(1).opl.at(1), (RegisterWrite{0xB0, 0}));
}

TEST(SongPlayback, Track0OnlyWaitsOnTheFirstTickAndChannelsEnterOnTime) {
  const auto& after_first = two_periods().after[1].tracks[0];
  EXPECT_EQ(SongData[0], 0xE0);
  EXPECT_EQ(SongData[1], 0xFF);
  EXPECT_EQ(after_first.countdown, 1280);
  EXPECT_EQ(after_first.position, 2);
  // The tick of each channel's first Note On.
  std::array<int, 9> first{};
  for (int k = 1; k <= kPeriod; ++k)
    for (const auto& m : midi_messages(tick(k).midi))
      if (is_note_on(m) && first[channel_of(m)] == 0) first[channel_of(m)] = k;
  EXPECT_EQ(first, (std::array<int, 9>{1, 1, 1, 1, 1, 21, 1281, 1281, 0}));
}

TEST(SongPlayback, NoTickWritesMoreThan40RegistersOrSendsMoreThan42Bytes) {
  size_t most_writes = 0;
  size_t most_bytes = 0;
  for (int k = 1; k <= 2 * kPeriod; ++k) {
    EXPECT_LE(tick(k).opl.size(), 40u) << "tick " << k;
    EXPECT_LE(tick(k).midi.size(), 42u) << "tick " << k;
    most_writes = std::max(most_writes, tick(k).opl.size());
    most_bytes = std::max(most_bytes, tick(k).midi.size());
  }
  // The song does load some ticks: the bounds are not met by silence.
  EXPECT_GT(most_writes, 20u);
  EXPECT_GT(most_bytes, 20u);
}

// Waveform select, the timers and rhythm mode stay as the silence left them.
TEST(SongPlayback, NoTickWritesTheChipsGlobalRegisters) {
  for (int k = 1; k <= 2 * kPeriod; ++k)
    for (const auto& [reg, value] : tick(k).opl) {
      EXPECT_FALSE(reg >= 1 && reg <= 8) << "tick " << k << " register " << int(reg);
      EXPECT_NE(reg, 0xBD) << "tick " << k;
    }
}

TEST(SongPlayback, EveryTrackReachesItsLoopOnTheTickAfter9795) {
  for (size_t end : {size_t{kPeriod}, size_t{2 * kPeriod}}) {
    for (size_t k = 0; k < kTrackCount; ++k) {
      const TrackStateRecord& t = two_periods().after[end].tracks[k];
      const uint16_t last = static_cast<uint16_t>((k + 1 < kTrackCount ? TrackStart[k + 1] : kSongDataSize) - 1);
      EXPECT_EQ(t.countdown, 1) << "track " << k << " after tick " << end;
      EXPECT_EQ(t.position, last) << "track " << k << " after tick " << end;
      EXPECT_EQ(SongData[last], 0xFF) << "track " << k;
      EXPECT_EQ(t.loop_position, TrackStart[k]) << "track " << k;
    }
    // One tick later every track has read its first events again.
    for (size_t k = 0; k < kTrackCount; ++k) {
      const TrackStateRecord& again = two_periods().after[end + 1].tracks[k];
      const TrackStateRecord& first = two_periods().after[1].tracks[k];
      EXPECT_EQ(again.countdown, first.countdown) << "track " << k;
      EXPECT_EQ(again.position, first.position) << "track " << k;
    }
  }
}

// The second period sends the first one's MIDI messages, except that each
// channel's first note now ends the last note of the period before.
TEST(SongPlayback, SecondPeriodSendsTheSameMidiApartFromTheFirstNoteOffs) {
  std::array<int, 9> last_note{};
  for (int k = 1; k <= kPeriod; ++k)
    for (const auto& m : midi_messages(tick(k).midi))
      if (is_note_on(m)) last_note[channel_of(m)] = m[1];

  std::set<int> started;
  int dropped = 0;
  for (int k = 1; k <= kPeriod; ++k) {
    std::vector<std::vector<uint8_t>> second;
    for (const auto& m : midi_messages(tick(kPeriod + k).midi)) {
      if (is_note_off(m) && !started.count(channel_of(m))) {
        EXPECT_EQ(m[1], last_note[channel_of(m)]) << "tick " << kPeriod + k;
        ++dropped;
        continue;
      }
      if (is_note_on(m)) started.insert(channel_of(m));
      second.push_back(m);
    }
    ASSERT_EQ(second, midi_messages(tick(k).midi)) << "tick " << k << " and " << kPeriod + k;
  }
  EXPECT_EQ(dropped, 8);  // channels 0 to 7
}

// A key-off leaves block and F-number as they were, so its value tells what
// sounded before; two key-offs of one channel count as the same write.
RegisterWrite as_heard(const RegisterWrite& w) {
  const bool key_off = w.first >= 0xB0 && w.first <= 0xB8 && !(w.second & 0x20);
  return key_off ? RegisterWrite{w.first, 0} : w;
}

// The chip writes of the second period are the first one's, less those that
// the first period needed only because it started from music_init's
// registers; after every tick the chip holds the same as in the first
// period in every register that period has written so far.
TEST(SongPlayback, SecondPeriodDrivesTheChipAsTheFirst) {
  // After every flush the chip holds the shadow.
  std::array<uint8_t, 256> chip_first = two_periods().after[0].shadow;
  std::array<uint8_t, 256> chip_second = two_periods().after[kPeriod].shadow;
  std::array<bool, 256> touched{};
  for (int k = 1; k <= kPeriod; ++k) {
    const auto& first = tick(k).opl;
    const auto& second = tick(kPeriod + k).opl;
    // Nothing the first period did not write in the same tick, in its order.
    size_t i = 0;
    for (const RegisterWrite& w : second) {
      while (i < first.size() && as_heard(first[i]) != as_heard(w)) ++i;
      ASSERT_LT(i, first.size()) << "tick " << kPeriod + k << " writes " << std::hex << int(w.first) << "="
                                 << int(w.second);
      ++i;
    }
    for (const auto& [reg, value] : first) {
      chip_first[reg] = value;
      touched[reg] = true;
    }
    for (const auto& [reg, value] : second) chip_second[reg] = value;
    for (int reg = 0; reg < 256; ++reg) {
      if (touched[reg]) {
        ASSERT_EQ(chip_second[reg], chip_first[reg]) << "tick " << k << " register " << std::hex << reg;
      }
    }
  }
  // The second period ends with the chip where the first left it, so a third
  // starts as the second did.
  EXPECT_EQ(chip_second, chip_first);
}

}  // namespace
