/*
 * Wraps reading, encoding and checking for callers that want an exception in place of a result to
 * inspect. Each step builds on the one before, from parse_score to compile_song, and the first
 * that fails ends the compilation.
 */
#include "song_compiler.h"

#include "pack_output.h"

namespace song {

Score parse_score(std::string_view text) {
  ScoreReading reading = read_score(text);
  if (reading.fault) throw pack::Error(reading.fault->text());
  // The score is a member of a local, which a plain return would copy.
  return std::move(reading.score);
}

CompiledSong encode_song(std::string_view score_text, const SongRules& rules) {
  std::optional<EncodeFault> fault;
  CompiledSong song = encode_tracks(parse_score(score_text), rules, fault);
  // The partly encoded song is dropped here; only the message leaves.
  if (fault) throw pack::Error(fault->message);
  return song;
}

std::vector<std::string> song_problems(const CompiledSong& song, const SongRules& rules) {
  std::vector<std::string> messages;
  for (const SongProblem& problem : rule_problems(song, rules)) messages.push_back(problem.message);
  return messages;
}

CompiledSong compile_score(std::string_view score_text, const SongRules& rules) {
  CompiledSong song = encode_song(score_text, rules);
  const auto problems = song_problems(song, rules);
  if (!problems.empty()) {
    std::string message;
    // Joins the problems one per line, so a single throw shows them all.
    for (const std::string& problem : problems) message += (message.empty() ? "" : "\n") + problem;
    throw pack::Error(message);
  }
  return song;
}

std::vector<uint8_t> compile_song(std::string_view score_text, const SongRules& rules) {
  return compile_score(score_text, rules).bytes;
}

}  // namespace song
