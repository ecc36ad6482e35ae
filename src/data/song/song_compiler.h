// Compiles the score into SongData for the build: the four tracks back to
// back, each held to its rule. Any broken rule throws pack::Error listing
// every problem (song_build.h does the same without throwing).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "score.h"
#include "song_build.h"
#include "song_encoder.h"
#include "song_rules.h"

namespace song {

// Parses and encodes without holding the tracks to their rules (a gap that the
// delays cannot make still throws).
CompiledSong encode_song(std::string_view score_text, const SongRules& rules = stormharbour_rules());

// One message per broken rule; empty when the song keeps them all.
std::vector<std::string> song_problems(const CompiledSong& song, const SongRules& rules = stormharbour_rules());

CompiledSong compile_score(std::string_view score_text, const SongRules& rules = stormharbour_rules());

std::vector<uint8_t> compile_song(std::string_view score_text, const SongRules& rules = stormharbour_rules());

}  // namespace song
