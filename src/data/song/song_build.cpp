/*
 * Takes score text through reading, encoding and rule checking, one stage after another. A fault
 * in reading or encoding ends the work at that stage, so build_song holds only a fully encoded
 * song to the rules, and what was reached by then still comes back with the fault. Track order in
 * the rules is also the order of the tracks in the song bytes.
 */
#include "song_build.h"

#include <string>

namespace song {

CompiledSong encode_tracks(const Score& score, const SongRules& rules, std::optional<EncodeFault>& fault) {
  CompiledSong song;
  song.score = score;
  for (size_t index = 0; index < rules.tracks.size(); ++index) {
    song.tracks.push_back(encode_track(song.score, rules.tracks[index], static_cast<int>(index)));
    const EncodedTrack& track = song.tracks.back();
    song.bytes.insert(song.bytes.end(), track.bytes.begin(), track.bytes.end());
    // The failing track's events and bytes up to the gap are already in the song by now; later
    // tracks are left out.
    if (track.fault) {
      fault = track.fault;
      break;
    }
  }
  return song;
}

std::vector<SongProblem> rule_problems(const CompiledSong& song, const SongRules& rules) {
  std::vector<SongProblem> problems;
  const uint32_t length = rules.length != 0 ? rules.length : song.score.length;
  size_t wanted_bytes = 0;
  bool exact = false;
  for (size_t index = 0; index < rules.tracks.size() && index < song.tracks.size(); ++index) {
    const auto found = check_track(rules.tracks[index], song.tracks[index], static_cast<int>(index), length);
    problems.insert(problems.end(), found.begin(), found.end());
    wanted_bytes += rules.tracks[index].bytes;
    // One exact track is enough to hold the whole song to the sum over its tracks, which is 2295 +
    // 1377 + 2816 + 1377 = 7865 bytes for the built-in rules.
    exact = exact || rules.tracks[index].exact;
  }
  const auto load = check_tick_load(song.tracks);
  problems.insert(problems.end(), load.begin(), load.end());
  if (exact && song.bytes.size() != wanted_bytes) {
    // Signed, since the difference of two unsigned sizes would wrap when bytes are missing.
    const auto off = static_cast<long>(song.bytes.size()) - static_cast<long>(wanted_bytes);
    problems.push_back({"song: " + std::to_string(song.bytes.size()) + " bytes, " + std::to_string(off > 0 ? off : -off) +
                        (off > 0 ? " too many" : " too few")});
  }
  return problems;
}

SongBuild build_song(std::string_view score_text, const SongRules& rules) {
  SongBuild build;
  ScoreReading reading = read_score(score_text);
  if (reading.fault) {
    build.score_fault = std::move(reading.fault);
    build.song.score = std::move(reading.score);
    return build;
  }
  std::optional<EncodeFault> fault;
  build.song = encode_tracks(reading.score, rules, fault);
  if (fault) {
    build.problems.push_back({fault->message, fault->line, 0});
    return build;
  }
  build.problems = rule_problems(build.song, rules);
  return build;
}

}  // namespace song
