/*
 * Checks the shipped song bytes and the compiler that makes such bytes from a score. The bytes are
 * decoded by a small reader and held against fixed figures for each track, then compared with a
 * fresh compilation of the real score, and the tom is checked against the chords and the bass. The
 * compiler's errors are tested on a two-bar score with its own rules: each case edits the text or
 * the length asked for, compiles, and looks for one line of the error. Last, the score parser gets
 * faulty texts, each with one exact message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/song.h"
#include "pack_output.h"
#include "song_compiler.h"

namespace {

std::string real_score() { return pack::read_file(std::string(SOURCE_DIR) + "/src/data/song/score.txt"); }

// What a track's bytes hold, read here without the compiler's own code.
struct TrackFigures {
  size_t bytes = 0;
  int notes = 0;
  int delay_events = 0;
  // Can exceed delay_events, because a long delay takes two bytes.
  int delay_bytes = 0;
  uint32_t ticks = 0;
  int loops = 0;
  bool loop_is_last = false;
  int key_offs = 0;
  // 128 and -1 lie outside the notes 0 to 127, so the first note replaces both.
  int lowest = 128;
  int highest = -1;
  std::set<uint32_t> short_delays;
  std::vector<uint32_t> long_delays;
  // Stays SIZE_MAX when the track has no long delay.
  size_t first_long_delay_at = SIZE_MAX;
  struct Channel {
    uint32_t first_tick = 0;
    int first_instrument = -1;
    // Stays -1 when the channel's first note carries no velocity byte.
    int first_velocity = -1;
    int later_instruments = 0;
    int later_velocities = 0;
    int notes = 0;
  };
  std::map<int, Channel> channels;
};

// Walks the events in order. The first byte gives an event's kind and so its length; a wrong
// length would put every later read out of step. Ticks pass only in delays, so notes with no delay
// between them start together. The track must end on a whole event, since an event's further bytes
// are read without comparing with size.
TrackFigures read_track(const uint8_t* data, size_t size) {
  TrackFigures figures;
  figures.bytes = size;
  uint32_t now = 0;
  for (size_t at = 0; at < size;) {
    const uint8_t event = data[at];
    // Up to 0x8F the high half is the channel and the low half the instrument. The next byte holds
    // the note in 7 bits, and its top bit tells that a velocity byte follows: 0x02 0xA7 0xFE is
    // channel 0, instrument 2, note 39, velocity 254.
    if (event <= 0x8F) {
      const int channel = event >> 4;
      const uint8_t note = data[at + 1];
      const bool velocity = note & 0x80;
      // try_emplace tells whether the channel was new, so its starting values are taken from its
      // first note only.
      auto [entry, first] = figures.channels.try_emplace(channel);
      auto& state = entry->second;
      if (first) {
        state.first_tick = now;
        state.first_instrument = event & 0x0F;
        state.first_velocity = velocity ? data[at + 2] : -1;
      } else {
        // A low half of 0 counts as no change of instrument here, while on a first note it is
        // taken as instrument 0.
        state.later_instruments += (event & 0x0F) != 0;
        state.later_velocities += velocity;
      }
      ++state.notes;
      ++figures.notes;
      figures.lowest = std::min(figures.lowest, note & 0x7F);
      figures.highest = std::max(figures.highest, note & 0x7F);
      at += velocity ? 3 : 2;
    } else if (event <= 0x9F) {
      ++figures.key_offs;
      ++at;
    } else if (event >= 0xD0 && event <= 0xDF) {
      // One byte covers 5 to 80 ticks in steps of 5: 0xD1 is (1 + 1) * 5 = 10.
      const uint32_t ticks = ((event & 0x0Fu) + 1) * 5;
      figures.short_delays.insert(ticks);
      now += ticks;
      ++figures.delay_events;
      ++figures.delay_bytes;
      ++at;
    } else if (event >= 0xE0 && event <= 0xEF) {
      // The low half of the event byte sits above the next byte, which makes 12 bits: 0xE0 0xFF is
      // (255 + 1) * 5 = 1280 ticks and 0xE0 0x1F is (31 + 1) * 5 = 160.
      const uint32_t ticks = ((event & 0x0Fu) * 256 + data[at + 1] + 1) * 5;
      if (figures.long_delays.empty()) figures.first_long_delay_at = at;
      figures.long_delays.push_back(ticks);
      now += ticks;
      ++figures.delay_events;
      figures.delay_bytes += 2;
      at += 2;
    } else {
      // Every byte not handled above lands here, not just 0xFF. A stray one either raises loops
      // above 1 or leaves loop_is_last false, so the check of the figures notices it.
      ++figures.loops;
      figures.loop_is_last = event == 0xFF && at + 1 == size;
      ++at;
    }
  }
  figures.ticks = now;
  return figures;
}

TrackFigures shipped_track(int track) {
  // A track ends where the next one starts, and the last one ends with the song data.
  const size_t end = track + 1 < kTrackCount ? TrackStart[track + 1] : kSongDataSize;
  return read_track(SongData + TrackStart[track], end - TrackStart[track]);
}

struct Expected {
  uint16_t start;
  size_t bytes;
  int notes;
  int lowest;
  int highest;
  std::map<int, int> first_instrument;  // channel -> instrument with its first note
  std::set<uint32_t> short_delays;
  uint32_t long_delay;  // the only long delay value; 0 none
};

// The byte figures add up. Track 1 has 458 notes of 2 bytes, 2 velocity bytes, 458 bytes of delays
// and the loop byte: 916 + 2 + 458 + 1 = 1377. Each start is the start before it plus that track's
// bytes, as in 2295 + 1377 = 3672.
const Expected kExpected[kTrackCount] = {
    {0, 2295, 790, 61, 87, {{6, 1}, {7, 1}}, {10, 20, 55}, 1280},
    {2295, 1377, 458, 37, 61, {{0, 2}, {1, 0}}, {10, 45, 80}, 160},
    {3672, 2816, 984, 63, 87, {{2, 0}, {5, 3}}, {10, 20, 55}, 0},
    {6488, 1377, 458, 37, 61, {{4, 4}, {3, 0}}, {10, 45, 80}, 160},
};

TEST(SongData, EveryTrackHasItsFixedFigures) {
  for (int track = 0; track < kTrackCount; ++track) {
    SCOPED_TRACE("track " + std::to_string(track));
    const Expected& expected = kExpected[track];
    const TrackFigures figures = shipped_track(track);
    EXPECT_EQ(TrackStart[track], expected.start);
    EXPECT_EQ(figures.bytes, expected.bytes);
    EXPECT_EQ(figures.notes, expected.notes);
    EXPECT_EQ(figures.lowest, expected.lowest);
    EXPECT_EQ(figures.highest, expected.highest);
    // The same for every track, so all of them reach their loop byte at the same tick.
    EXPECT_EQ(figures.ticks, 9795u);
    EXPECT_EQ(figures.loops, 1);
    EXPECT_TRUE(figures.loop_is_last);
    EXPECT_EQ(figures.key_offs, 0);
    EXPECT_EQ(figures.short_delays, expected.short_delays);
    // With an expected value of 0 any long delay fails, because even the shortest lasts 5 ticks.
    for (uint32_t ticks : figures.long_delays) EXPECT_EQ(ticks, expected.long_delay);
    ASSERT_EQ(figures.channels.size(), 2u);
    for (const auto& [channel, state] : figures.channels) {
      SCOPED_TRACE("channel " + std::to_string(channel));
      // Has to stop the test, since at() below would throw for a channel that is not in the table.
      ASSERT_EQ(expected.first_instrument.count(channel), 1u);
      EXPECT_EQ(state.first_instrument, expected.first_instrument.at(channel));
      EXPECT_EQ(state.first_velocity, 254);
      // Instrument and velocity come with a channel's first note and are not sent again.
      EXPECT_EQ(state.later_instruments, 0);
      EXPECT_EQ(state.later_velocities, 0);
    }
  }
}

TEST(SongData, DelayCountsAndEntriesMatchTheTable) {
  const TrackFigures lead = shipped_track(0);
  // 1280 ticks are 128 sixteenths of 10 ticks, or eight bars before the lead's first note.
  EXPECT_EQ(lead.long_delays, std::vector<uint32_t>{1280});
  EXPECT_EQ(lead.first_long_delay_at, 0u);
  EXPECT_EQ(lead.delay_events, 711);  // 710 short and the opening wait
  EXPECT_EQ(SongData[0], 0xE0);
  EXPECT_EQ(SongData[1], 0xFF);

  const TrackFigures piano = shipped_track(2);
  EXPECT_EQ(piano.delay_events, 845);
  EXPECT_TRUE(piano.long_delays.empty());
  EXPECT_EQ(piano.channels.at(2).first_tick, 0u);
  // The second piano channel enters two sixteenths after the first.
  EXPECT_EQ(piano.channels.at(5).first_tick, 20u);

  for (int track : {1, 3}) {
    EXPECT_EQ(shipped_track(track).delay_bytes, 458);
    EXPECT_FALSE(shipped_track(track).long_delays.empty());
  }
  EXPECT_EQ(SongData[TrackStart[1]], 0x02);
  EXPECT_EQ(SongData[TrackStart[1] + 1], 0xA7);
  EXPECT_EQ(SongData[TrackStart[1] + 2], 0xFE);
}

// Ties the shipped bytes to the score: a change to score.txt or to the compiler that alters the
// output fails here until the data follows.
TEST(SongData, IsTheCompiledScore) {
  const std::vector<uint8_t> compiled = song::compile_song(real_score());
  EXPECT_EQ(compiled, std::vector<uint8_t>(SongData, SongData + kSongDataSize));
}

// The melodic tom barely follows pitch: it keeps to the chord's root and
// fifth, the root on the beats, and plays in the bass's rhythm. Only where
// the tom's range must reach its top does it take the bass's note instead.
int root_of(const std::string& symbol) {
  static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A to G
  // Pitch classes count from C = 0. A flat adds 11 in place of taking 1 away, so the sum cannot go
  // negative before the modulo: Eb is 4 + 11 = 15, which gives 3. The symbol must begin with a
  // letter from A to G, and whatever follows the accidental is ignored.
  int root = kLetters[symbol[0] - 'A'];
  if (symbol.size() > 1 && symbol[1] == 'b') root += 11;
  if (symbol.size() > 1 && symbol[1] == '#') root += 1;
  return root % 12;
}

TEST(SongData, TomPlaysRootAndFifthInTheBasssRhythm) {
  const auto song = song::compile_score(real_score());
  int elsewhere = 0;
  for (const auto& note : song.score.parts[song::kTom]) {
    // Bars count from 1 and sixteenths from 0, hence the - 1 here and the + 1 in the text of
    // `where`.
    const auto& bar = song.score.bars.at(note.bar - 1u);
    const std::string& chord = bar.chord_at(note.sixteenth).symbol;
    const int root = root_of(chord), pitch_class = note.pitch % 12;
    const std::string where = "bar " + std::to_string(note.bar) + " sixteenth " + std::to_string(note.sixteenth + 1);
    if (pitch_class != root && pitch_class != (root + 7) % 12) {
      ++elsewhere;
      // A note that is neither root nor fifth must be the highest pitch of the bass track. The
      // limit after the loop allows one such note in the whole song.
      EXPECT_EQ(note.pitch, shipped_track(1).highest) << where;
      continue;
    }
    // Only voice 0 is held to the root on the beats; another voice may have the fifth there.
    if (note.sixteenth % song::kSixteenthsPerBeat == 0 && note.voice == 0) {
      EXPECT_EQ(pitch_class, root) << where;
    }
  }
  EXPECT_LE(elsewhere, 1);
  // Same delays at the same ticks: the tom starts notes exactly where the bass does.
  auto delays = [&](int track) {
    std::vector<std::pair<uint32_t, uint32_t>> found;
    for (const auto& event : song.tracks[static_cast<size_t>(track)].events)
      if (event.kind != song::TrackEvent::Kind::note) found.emplace_back(event.tick, event.ticks);
    return found;
  };
  EXPECT_EQ(delays(1), delays(3));
}

// A two-bar song that keeps every rule of `tiny_rules`. Each case below
// breaks one thing in it.
const char* const kTinyScore = R"(
bar 1  Eb
  piano a  Eb4 .   .   .   | G4  .   Bb4 Eb5 | G4  .   .   .   | Bb4 .   .   .
  piano b  .   .   Bb4 .   | .   .   .   .   | .   .   Eb5 .   | .   .   G5  .
  bass  a  Eb2 .   .   .   | .   .   .   .   | .   .   .   .   | .   .   .   .
  bass  b  Eb3 .   .   .   | .   .   .   .   | .   .   .   .   | .   .   .   .
bar 2  Bb7  fermata 35
  lead  a  Bb5 .   D6  F5  | Bb5 .   D6  .   | F5  .   Ab5 .   | Bb5 .   D6  .
  lead  b  F5  .   .   .   | .   .   .   .   | .   .   .   .   | .   .   .   .
  piano a  F4  .   .   .   | Bb4 .   .   .   | D5  .   .   .   | F5  .   .   .
  piano b  .   .   D5  .   | .   .   F5  .   | .   .   Ab4 .   | .   .   Bb4 .
  bass  a  Bb2 .   .   .   | .   .   .   .   | Bb2 D3  F3  Ab3 | F3  D3  Bb2 D3
)";

// The figures fit the tiny score. For the lead, 10 notes of 2 bytes, 2 velocity bytes, 11 bytes of
// delays and the loop byte make 34. The 355 ticks are two bars of 160 and the fermata's 35. Tracks
// 1 and 3 both take the bass part, so one edit to it can raise errors for both. All callers share
// one object, so a test that needs another value changes a copy.
const song::SongRules& tiny_rules() {
  using song::kBass;
  using song::kLead;
  using song::kPiano;
  static const song::SongRules rules = {
      {
          {kLead, {{{6, 1, {}}, {7, 1, {}}}}, 34, 10, 11, 77, 86, {10, 20, 55}, {}, 160, {}},
          {kBass, {{{0, 2, 0}, {1, 0, {}}}}, 36, 11, 11, 39, 56, {10, 45, 80}, {160}, 0, 39},
          {kPiano, {{{2, 0, 0}, {5, 3, 20}}}, 54, 17, 17, 63, 79, {10, 20, 55}, {}, 0, {}},
          {kBass, {{{4, 4, 0}, {3, 0, {}}}}, 36, 11, 11, 39, 56, {10, 45, 80}, {160}, 0, {}},
      },
      355,
  };
  return rules;
}

// Turns only pack::Error into text, which may hold several lines. Any other exception escapes and
// fails the test.
std::string error_of(const std::string& score, const song::SongRules& rules) {
  try {
    song::compile_song(score, rules);
  } catch (const pack::Error& error) {
    return error.what();
  }
  return "(no error)";
}

TEST(SongCompile, TinyScoreKeepsItsRules) {
  const auto bytes = song::compile_song(kTinyScore, tiny_rules());
  // The tracks lie one after the other, so track 1 starts at byte 34, the offset used for the
  // comparison below.
  EXPECT_EQ(bytes.size(), 34u + 36 + 54 + 36);
  // Track 1: channel 0 with instrument 2 and note 39 at velocity 254, then
  // channel 1 (instrument kept) with note 51, then the whole-bar delay.
  const std::vector<uint8_t> bass_head = {0x02, 0xA7, 0xFE, 0x10, 0xB3, 0xFE, 0xE0, 0x1F};
  EXPECT_TRUE(std::equal(bass_head.begin(), bass_head.end(), bytes.begin() + 34));
  // The lead waits out bar 1 with one long delay.
  EXPECT_EQ(bytes[0], 0xE0);
  EXPECT_EQ(bytes[1], 0x1F);
}

struct Edit {
  std::string from;
  std::string to;
};

struct BrokenScore {
  const char* name;
  std::vector<Edit> edits;  // each replaces the first place of `from`
  std::string message;      // one line of the error
  // Lets a case change the rule and not the score: SongTooShort asks for 365 ticks of an unedited
  // song that lasts 355.
  uint32_t length = 355;    // ticks the rules ask for
};

class SongCompileRejects : public testing::TestWithParam<BrokenScore> {};

TEST_P(SongCompileRejects, WithAMessageThatSaysWhereAndHowFar) {
  const BrokenScore& broken = GetParam();
  std::string score = kTinyScore;
  // Edits apply in order, each to the text that the earlier ones left. A missing `from` ends the
  // test, because the score would then not hold the fault the case is about.
  for (const Edit& edit : broken.edits) {
    const size_t at = score.find(edit.from);
    ASSERT_NE(at, std::string::npos) << edit.from;
    score.replace(at, edit.from.size(), edit.to);
  }
  song::SongRules rules = tiny_rules();
  rules.length = broken.length;
  // The line ends around both texts make the search match a whole line, so the start of a longer
  // line does not count. Other lines may stand beside it, as one edit can break several rules: an
  // extra piano note adds to the track's notes, the track's bytes and the song's bytes.
  const std::string message = "\n" + error_of(score, rules) + "\n";
  EXPECT_NE(message.find("\n" + broken.message + "\n"), std::string::npos) << "got:" << message;
}

const std::string kLeadA = "lead  a  Bb5 .   D6  F5  | Bb5 .   D6  .   | F5  .   Ab5 .   | Bb5 .   D6  .";
// Includes its line end, unlike kLeadA, so the text put in its place must bring one too.
const std::string kLeadB = "lead  b  F5  .   .   .   | .   .   .   .   | .   .   .   .   | .   .   .   .\n";
// Sixteen empty cells. The first takes 4 characters, so substr(4) drops it and makes room for a
// note, while cutting the last character frees the final sixteenth.
const std::string kRests = ".   .   .   .   | .   .   .   .   | .   .   .   .   | .   .   .   .";

// A sixteenth is 10 ticks. Moving the lead's last D6 into the final sixteenth leaves 10 + 35 = 45
// ticks to the end, which delays of 10, 20 and 55 cannot make. LeadLate starts two sixteenths into
// bar 2, at 160 + 20 = 180. LeadEarly puts a note into the last sixteenth of bar 1, before the
// opening delay of 160 is over. In HighestNotReached each D6, note 86, becomes C6, note 84.
INSTANTIATE_TEST_SUITE_P(
    Cases, SongCompileRejects,
    testing::Values(
        BrokenScore{"NoteAboveRange", {{"F3  D3  Bb2 D3", "F3  D3  Bb2 Eb4"}},
                    "track 3: note 63 at bar 2 above the range 39..56"},
        BrokenScore{"NoteBelowRange", {{"piano a  F4", "piano a  D4"}},
                    "track 2: note 62 at bar 2 below the range 63..79"},
        BrokenScore{"LowestNotReached", {{"bass  a  Eb2", "bass  a  F2"}},
                    "track 3: lowest note 41, the range goes down to 39"},
        BrokenScore{"HighestNotReached",
                    {{kLeadA, "lead  a  Bb5 .   C6  F5  | Bb5 .   C6  .   | F5  .   Ab5 .   | Bb5 .   C6  ."}},
                    "track 0: highest note 84, the range goes up to 86"},
        BrokenScore{"ExtraNote", {{"piano b  .   .   D5", "piano b  Bb4 .   D5"}}, "track 2: 18 notes, 1 too many"},
        BrokenScore{"ExtraNoteBytes", {{"piano b  .   .   D5", "piano b  Bb4 .   D5"}},
                    "track 2: 56 bytes, 2 too many"},
        BrokenScore{"ExtraNoteSongBytes", {{"piano b  .   .   D5", "piano b  Bb4 .   D5"}},
                    "song: 162 bytes, 2 too many"},
        BrokenScore{"NoteMissing", {{"lead  b  F5 ", "lead  b  .  "}}, "track 0: 9 notes, 1 too few"},
        BrokenScore{"ChannelNeverPlays", {{"lead  b  F5 ", "lead  b  .  "}}, "track 0: channel 7 never plays"},
        BrokenScore{"MoreDelays", {{"| G4  .   Bb4 Eb5 |", "| G4  Bb4 Bb4 Eb5 |"}},
                    "track 2: 18 bytes of delays, 1 too many"},
        BrokenScore{"SongTooLong", {{"fermata 35", "fermata 55"}}, "track 2: delays add up to 375 ticks, 20 too long"},
        BrokenScore{"SongTooShort", {}, "track 1: delays add up to 355 ticks, 10 short", 365},
        BrokenScore{"ShortDelayUnused", {{"Bb5 .   D6  F5  | Bb5", "Bb5 .   D6  .   | Bb5"}},
                    "track 0: no short delay of 10 ticks (the track uses 10, 20, 55)"},
        BrokenScore{"LongDelayUnused",
                    {{"bass  a  Eb2 .   .   .   | .   .   .   .   | .   .",
                      "bass  a  Eb2 .   .   .   | .   .   .   .   | Eb2 ."}},
                    "track 1: no long delay of 160 ticks (the track uses 160)"},
        BrokenScore{"GapTheDelaysCannotMake", {{"| Bb5 .   D6  .\n", "| Bb5 .   .   D6\n"}},
                    "track 0: a gap of 45 ticks at bar 2 cannot be made of delays 10, 20, 55"},
        BrokenScore{"LeadLate", {{kLeadA, "lead  a  .   .   D6  F5  | Bb5 .   D6  .   | F5  .   Ab5 .   | Bb5 .   D6  ."},
                                 {kLeadB, "lead  b  .   .   F5  .   | .   .   .   .   | .   .   .   .   | .   .   .   .\n"}},
                    "track 0: the first note comes at tick 180, 20 late for the end of the opening delay"},
        BrokenScore{"LeadEarly",
                    {{"bar 2  Bb7", "  lead  a  " + kRests.substr(0, kRests.size() - 1) + "Bb5\nbar 2  Bb7"}},
                    "track 0: the first event is not the long delay of 160 ticks"},
        BrokenScore{"SecondPianoChannelLate",
                    {{"piano b  .   .   Bb4 .   | .   .   .   .", "piano b  .   .   .   Bb4 | .   .   .   ."}},
                    "track 2: channel 5 enters at tick 30, 10 late for tick 20"},
        BrokenScore{"TickOverMidiBytes",
                    {{"piano b  .   .   D5", "piano b  Bb4 .   D5"},
                     {"  bass  a  Bb2 .   .   .   | .   .   .   .   | Bb2",
                      "  bass  b  D3  " + kRests.substr(4) + "\n  bass  a  Bb2 .   .   .   | .   .   .   .   | Bb2"}},
                    "song: the notes at tick 160 (bar 2) send 52 MIDI bytes, more than 42"},
        BrokenScore{"WrongFirstNote", {{"bass  a  Eb2", "bass  a  Db2"}},
                    "track 1: the first note is 37 on channel 0, it must be 39 on channel 0"}),
    [](const testing::TestParamInfo<BrokenScore>& param) { return std::string(param.param.name); });

struct BadText {
  const char* name;
  std::string text;
  std::string message;
};

class SongScoreRejects : public testing::TestWithParam<BadText> {};

TEST_P(SongScoreRejects, NamingTheLine) {
  // Stays empty when the parser accepts the text, and the comparison then fails because every case
  // expects some words. The whole message is compared, line number included.
  std::string message;
  try {
    song::parse_score(GetParam().text);
  } catch (const pack::Error& error) {
    message = error.what();
  }
  EXPECT_EQ(message, GetParam().message);
}

const std::string kBar = "bar 1  Eb\n";
const std::string kCells = ".   .   .   .   | .   .   .   .   | .   .   .   .   | .   .   .   .";

INSTANTIATE_TEST_SUITE_P(
    Cases, SongScoreRejects,
    testing::Values(
        BadText{"Empty", "# nothing\n", "the score has no bars"},
        BadText{"VoiceWrittenTwice", kBar + "lead a " + kCells + "\nlead a " + kCells + "\n",
                "line 3 (bar 1): lead a written twice"},
        BadText{"BarOutOfOrder", kBar + "bar 3  Eb\n", "line 2 (bar 1): bar '3' out of order, expected bar 2"},
        BadText{"FirstBarNotOne", "bar 0  Eb\n", "line 1: bar '0' out of order, expected bar 1"},
        BadText{"UnknownChord", "bar 1  Ebmaj13\n", "line 1: unknown chord 'Ebmaj13'"},
        BadText{"ThreeChords", "bar 1  Eb Ab Bb\n", "line 1: a bar takes 1, 2 or 4 chords, not 3"},
        BadText{"FermataWithoutTicks", "bar 1  Eb fermata\n",
                "line 1: 'fermata' takes the ticks it adds to the bar's last sixteenth"},
        BadText{"VoiceBeforeBar", "lead a " + kCells + "\n", "line 1: a voice line before the first bar"},
        BadText{"UnknownPart", kBar + "drums a " + kCells + "\n",
                "line 2 (bar 1): unknown part 'drums' (lead, piano, bass, tom) or 'bar'"},
        BadText{"NoVoice", kBar + "lead " + kCells + "\n", "line 2 (bar 1): a part line names its voice, a or b"},
        BadText{"ShortBar", kBar + "piano a . . . . . . . . . . . . . . .\n",
                "line 2 (bar 1): piano a has 15 sixteenths, a bar holds 16"},
        BadText{"BadNote", kBar + "bass b H2 " + kCells.substr(4) + "\n",
                "line 2 (bar 1): bass b: 'H2' is neither a note nor '.'"},
        BadText{"BeatBarMisplaced", kBar + "lead a . | " + kCells.substr(4) + "\n",
                "line 2 (bar 1): lead a: '|' after sixteenth 1, not on a beat"}),
    [](const testing::TestParamInfo<BadText>& param) { return std::string(param.param.name); });

}  // namespace
