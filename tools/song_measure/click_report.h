// The clicks of a rendered stem, as a producer reads them: where in the
// score (bar.beat.sixteenth), how large, and which FM channels keyed on
// right then, each with its own step there (the channel rendered alone), so
// the note that jumps is plain.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "click_finder.h"
#include "song_recording.h"
#include "song_sections.h"

namespace song_measure {

// The FM part of one channel alone, rendered as the stem was.
using ChannelSound = std::function<const std::vector<int16_t>&(unsigned channel)>;

struct ClickListing {
  size_t in_period = 0;  // clicks in the song's first period
  std::string text;      // a heading line and one line a click
};

ClickListing list_clicks(const char* label, const char* rule_name, const std::vector<Click>& clicks,
                         const SongMap& map, const SongRecording& recording, const ChannelSound& channel_sound);

// The OPL2 channels keyed on within 2 ms of a click.
std::vector<unsigned> channels_keyed_near(const std::vector<Click>& clicks, const SongRecording& recording);

}  // namespace song_measure
