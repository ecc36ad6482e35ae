/*
 * Checks map_song and SongMap::where on a two-bar score small enough to work out by hand. One test
 * looks at the sections found, the other at positions on both sides of the sixteenth, bar and
 * period borders. The fermata makes the bars unequal in length.
 */
#include "song_sections.h"

#include <gtest/gtest.h>

namespace {

// Two sections of one bar each, the second bar with a fermata.
const char* const kScore = R"(
# ----------------------------------------------------------------------------
# Intro: the first section
bar 1  Eb
  piano a  Eb4 .   .   .   | .   .   .   .   | .   .   .   .   | .   .   .   .
# ----------------------------------------------------------------------------
# Theme: the second
bar 2  Bb7  fermata 35
  piano a  F4  .   .   .   | .   .   .   .   | .   .   .   .   | .   .   .   .
)";

TEST(SongSections, SectionsComeFromTheRulerComments) {
  const auto map = song_measure::map_song(kScore);
  ASSERT_EQ(map.sections.size(), 2u);
  EXPECT_EQ(map.sections[0].name, "Intro");
  EXPECT_EQ(map.sections[1].name, "Theme");
  EXPECT_EQ(map.sections[1].first_bar, 2);
  // Bar 1 is 16 sixteenths of 10 ticks, so bar 2 starts at 160; its own 160 and the fermata's 35
  // end it at 355.
  EXPECT_EQ(map.sections[1].start, 160u);
  EXPECT_EQ(map.sections[1].end, 355u);
}

TEST(SongSections, WhereNamesBarBeatAndSixteenth) {
  const auto map = song_measure::map_song(kScore);
  struct Case {
    uint64_t tick;
    const char* where;
  };
  const Case cases[] = {
      {0, "1.1.1"},     {9, "1.1.1"},     {10, "1.1.2"},   {45, "1.2.1"},  {159, "1.4.4"},
      {160, "2.1.1"},   {354, "2.4.4"},   // the fermata's length belongs to the last sixteenth
      {355, "+1.1.1"},  {355 + 170, "+2.1.2"},
  };
  for (const auto& c : cases) EXPECT_EQ(map.where(c.tick), c.where) << c.tick;
}

}  // namespace
