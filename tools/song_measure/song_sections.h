// The score's bars in song ticks and its sections as the score names them:
// a ruler comment line (# -----), then "# NAME: what the section does",
// starts a section at the next bar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "score.h"

namespace song_measure {

struct Section {
  std::string name;
  int first_bar = 0;
  int last_bar = 0;
  uint32_t start = 0;  // song ticks from the first
  uint32_t end = 0;
};

struct SongMap {
  song::Score score;
  std::vector<Section> sections;

  // "bar.beat.sixteenth" of a song tick (the period folded in), all 1-based
  // (the sixteenth within its beat), "+" once per period already played.
  std::string where(uint64_t tick) const;
};

SongMap map_song(std::string_view score_text);

}  // namespace song_measure
