// Holds an encoded track to every figure of its rule. Each broken figure gives
// one message that names the track and says how far off it is.
#pragma once

#include <string>
#include <vector>

#include "song_encoder.h"
#include "song_rules.h"

namespace song {

std::vector<std::string> check_track(const TrackRule& rule, const EncodedTrack& track, int index,
                                     uint32_t length);

}  // namespace song
