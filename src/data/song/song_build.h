// Compiling a score into song bytes without throwing: what a board's song
// goes through when the board is read, and what the build's compiler wraps.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "score.h"
#include "song_checks.h"
#include "song_encoder.h"
#include "song_rules.h"

namespace song {

struct CompiledSong {
  Score score;
  std::vector<EncodedTrack> tracks;
  std::vector<uint8_t> bytes;
};

// Every rule `song` breaks; the length is the rules' own, or the score's
// when they set none.
std::vector<SongProblem> rule_problems(const CompiledSong& song, const SongRules& rules);

struct SongBuild {
  CompiledSong song;                      // as far as it got
  std::optional<ScoreFault> score_fault;  // the score could not be read
  std::vector<SongProblem> problems;      // a gap the delays cannot make, then every broken rule
  bool ok() const { return !score_fault && problems.empty(); }
};

SongBuild build_song(std::string_view score_text, const SongRules& rules);

// The parts encoded on their tracks, one after another; a track that cannot
// be encoded stops the song there and says why in `fault`.
CompiledSong encode_tracks(const Score& score, const SongRules& rules, std::optional<EncodeFault>& fault);

}  // namespace song
