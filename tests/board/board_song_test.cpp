// A board's own song: compiled by the intro's song compiler with the rules
// any song keeps, its period in the block, its faults at the board file's
// lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/block_encoder.h"
#include "board/board_reader.h"
#include "data/board_block.h"
#include "song_build.h"

namespace {

const std::string kHead = R"(board "TUNE TEST"
number "1"
slogan "A"
slogan "B"
page hold 4
line "C"
closing
C
end closing
)";

// Two bars: the last sixteenth held 35 ticks longer; no tom part.
const std::string kScore = R"(bar 1  Eb
  piano a  Eb4 .   .   .   | G4  .   Bb4 Eb5 | G4  .   .   .   | Bb4 .   .   .
  bass  a  Eb2 .   .   .   | .   .   .   .   | .   .   .   .   | .   .   .   .
bar 2  Bb7  fermata 35
  lead  a  Bb5 .   D6  F5  | Bb5 .   D6  .   | F5  .   Ab5 .   | Bb5 .   D6  .
  bass  a  Bb2 .   .   .   | .   .   .   .   | Bb2 D3  F3  Ab3 | F3  D3  Bb2 D3
)";

std::string with_song(const std::string& score) { return kHead + "song\n" + score + "end song\n"; }

TEST(BoardSong, CompilesWithTheIntrosCompilerAndLoopsOnItsOwnPeriod) {
  const board::BoardReading reading = board::read_board(with_song(kScore));
  ASSERT_TRUE(reading.ok()) << reading.fault_lines().front();
  const std::vector<uint8_t> bytes = board::encode_block(reading.board).bytes;
  ASSERT_EQ(bytes.size(), sizeof(BoardBlock));
  BoardBlock block;
  std::memcpy(&block, bytes.data(), sizeof block);
  EXPECT_EQ(block.song_period, 2 * 160 + 35);
  const song::SongBuild build = song::build_song(kScore, song::board_song_rules());
  ASSERT_TRUE(build.ok());
  EXPECT_EQ(std::vector<uint8_t>(block.song_data, block.song_data + build.song.bytes.size()), build.song.bytes);
  uint16_t start = 0;
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(block.track_state[k].countdown, 1);
    EXPECT_EQ(block.track_state[k].position, start) << "track " << k;
    EXPECT_EQ(block.track_state[k].loop_position, start) << "track " << k;
    start = static_cast<uint16_t>(start + build.song.tracks[k].bytes.size());
  }
  // Track 1 (the tom, silent here) waits out the whole song in long delays.
  EXPECT_EQ(block.song_data[block.track_state[1].position], 0xE0);
  // Each channel's first note brings its velocity: the lead's channel 6 with
  // instrument 1, after the lead's rest through bar 1.
  const size_t lead = block.track_state[0].position;
  EXPECT_EQ(block.song_data[lead], 0xE0);
  EXPECT_EQ(block.song_data[lead + 1], 0x1F);  // 160 ticks
  EXPECT_EQ(block.song_data[lead + 2], 0x61);
  EXPECT_EQ(block.song_data[lead + 3], 0x80 | 82);
  EXPECT_EQ(block.song_data[lead + 4], 254);
}

TEST(BoardSong, FaultsPointIntoTheBoardFile) {
  const size_t song_line = 10;  // "song" is line 10, the score begins on line 11
  struct Case {
    std::string from, to, fault;
  };
  const std::vector<Case> cases = {
      {"lead  a  Bb5", "lead  a  C9 ", "line 15, column 12: the song: note 120 is above the notes the intro plays"},
      {"fermata 35", "fermata 33", "line 14: the song: a gap of 53 ticks at bar 2: delays come in steps of 5 ticks"},
      {"bass  a  Eb2", "bass  a  X2 ", "line 13, column 12: the song: bass a: 'X2' is neither a note nor '.'"},
      {"bar 2", "bar 3", "line 14, column 5: the song: bar '3' out of order, expected bar 2"},
  };
  for (const Case& c : cases) {
    std::string score = kScore;
    score.replace(score.find(c.from), c.from.size(), c.to);
    const board::BoardReading reading = board::read_board(with_song(score), "t.board");
    ASSERT_FALSE(reading.ok()) << c.to;
    EXPECT_EQ(reading.faults.front().line > song_line, true);
    EXPECT_NE(reading.fault_lines().front().find(c.fault), std::string::npos) << reading.fault_lines().front();
  }
}

}  // namespace
