/*
 * Checks which notes of a score are reported as clashing with the chord or with another part. Each
 * case writes a short score, which is parsed and searched, and the lines found must match in full
 * and in order; an empty list means that everything fits. A bar has 16 cells, where a note name
 * starts a note and a dot starts none, so the beats are sixteenths 1, 5, 9 and 13.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clash_check.h"
#include "pack_output.h"
#include "score.h"

namespace {

using Lines = std::vector<std::string>;

TEST(SongClashes, TheRealSongHasNone) {
  const auto score = song::parse_score(pack::read_file(std::string(SOURCE_DIR) + "/src/data/song/score.txt"));
  EXPECT_EQ(song::find_clashes(score), Lines{});
}

struct ClashCase {
  const char* name;
  std::string score;
  Lines clashes;
};

class SongClashCases : public testing::TestWithParam<ClashCase> {};

TEST_P(SongClashCases, ListsWhatDoesNotFit) {
  EXPECT_EQ(song::find_clashes(song::parse_score(GetParam().score)), GetParam().clashes);
}

// In SemitoneAgainstAnotherPart the D6 passes by step from Eb6 to C6, yet it lies 11 semitones
// above the piano's Eb5, a semitone once octaves are dropped. With two chords in a bar the second
// starts at sixteenth 9. The case name becomes part of the test name, so it must be unique and
// hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, SongClashCases,
    testing::Values(
        ClashCase{"ChordTonesOnly",
                  "bar 1 Eb\n lead a Eb5 . G5 . Bb5 . G5 . Eb5 . G5 . Bb5 . Eb6 .\n"
                  " bass a Eb2 . . . . . . . Bb2 . . . . . . .\n",
                  {}},
        ClashCase{"PassingNotesOffTheBeat",
                  "bar 1 Eb\n lead a G5 F5 Eb5 F5 G5 Ab5 Bb5 C6 Bb5 . . . G5 . . .\n", {}},
        ClashCase{"WrongNoteOnTheBeat", "bar 1 Eb\n lead a G5 . . . F5 . . . G5 . . . Bb5 . . .\n",
                  {"bar 1 sixteenth 5: lead a F5 on the beat, not in Eb"}},
        ClashCase{"NoteThatLeapsAway", "bar 1 Eb\n lead a G5 . F5 . Bb5 . . . G5 . . . Eb5 . . .\n",
                  {"bar 1 sixteenth 3: lead a F5 not in Eb and not moving on by step"}},
        ClashCase{"Anticipation",
                  "bar 1 Eb\n lead a G5 . . . Bb5 . . . G5 . . . Eb5 . . Ab5\n"
                  "bar 2 Ab\n lead a Ab5 . . . C6 . . . Ab5 . . . Eb5 . . .\n",
                  {}},
        ClashCase{"HeldNonChordNote",
                  "bar 1 Eb\n lead a G5 . . . Bb5 . . . G5 . . . Eb5 . . F5\n"
                  "bar 2 Ab\n lead a F5 . . . C6 . . . Ab5 . . . Eb5 . . .\n",
                  {"bar 1 sixteenth 16: lead a F5 not in Eb and not moving on by step",
                   "bar 2 sixteenth 1: lead a F5 on the beat, not in Ab"}},
        ClashCase{"SemitoneAgainstAnotherPart",
                  "bar 1 Cm\n lead a Eb6 D6 C6 . G5 . . . C6 . . . G5 . . .\n"
                  " piano b G4 Eb5 G4 . C5 . . . G4 . . . C5 . . .\n",
                  {"bar 1 sixteenth 2: lead a D6 against piano b Eb5"}},
        ClashCase{"SeventhThatTheChordAsksFor",
                  "bar 1 Abmaj7\n lead a G5 . . . C6 . . . Ab5 . . . Eb5 . . .\n"
                  " bass a Ab2 . . . . . . . . . . . . . . .\n",
                  {}},
        ClashCase{"SecondChordOfTheBar", "bar 1 Eb Bb\n lead a G5 . . . Bb5 . . . G5 . . . F5 . . .\n",
                  {"bar 1 sixteenth 9: lead a G5 on the beat, not in Bb"}}),
    [](const testing::TestParamInfo<ClashCase>& param) { return std::string(param.param.name); });

}  // namespace
