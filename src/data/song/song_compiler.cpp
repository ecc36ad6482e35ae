#include "song_compiler.h"

#include <map>

#include "pack_output.h"
#include "song_checks.h"

namespace song {

CompiledSong encode_song(std::string_view score_text, const SongRules& rules) {
  CompiledSong song;
  song.score = parse_score(score_text);
  for (size_t index = 0; index < rules.tracks.size(); ++index) {
    song.tracks.push_back(encode_track(song.score, rules.tracks[index], static_cast<int>(index)));
    song.bytes.insert(song.bytes.end(), song.tracks.back().bytes.begin(), song.tracks.back().bytes.end());
  }
  return song;
}

namespace {

// The MIDI bytes of each tick where notes start, every track together, as
// any pass after the first sends them.
void check_tick_load(const CompiledSong& song, std::vector<std::string>& problems) {
  std::map<uint32_t, std::pair<uint32_t, uint16_t>> bytes;  // tick -> bytes, bar
  for (const auto& track : song.tracks) {
    for (const auto& event : track.events) {
      if (event.kind != TrackEvent::Kind::note) continue;
      auto& [count, bar] = bytes[event.tick];
      count += 6 + (event.instrument != 0 ? 2 : 0);
      bar = event.bar;
    }
  }
  for (const auto& [tick, load] : bytes) {
    if (load.first > kMaxTickMidiBytes) {
      problems.push_back("song: the notes at tick " + std::to_string(tick) + " (bar " + std::to_string(load.second) +
                         ") send " + std::to_string(load.first) + " MIDI bytes, more than " +
                         std::to_string(kMaxTickMidiBytes));
    }
  }
}

}  // namespace

std::vector<std::string> song_problems(const CompiledSong& song, const SongRules& rules) {
  std::vector<std::string> problems;
  size_t wanted_bytes = 0;
  for (size_t index = 0; index < rules.tracks.size() && index < song.tracks.size(); ++index) {
    const auto found = check_track(rules.tracks[index], song.tracks[index], static_cast<int>(index), rules.length);
    problems.insert(problems.end(), found.begin(), found.end());
    wanted_bytes += rules.tracks[index].bytes;
  }
  check_tick_load(song, problems);
  if (song.bytes.size() != wanted_bytes) {
    const auto off = static_cast<long>(song.bytes.size()) - static_cast<long>(wanted_bytes);
    problems.push_back("song: " + std::to_string(song.bytes.size()) + " bytes, " +
                       std::to_string(off > 0 ? off : -off) + (off > 0 ? " too many" : " too few"));
  }
  return problems;
}

CompiledSong compile_score(std::string_view score_text, const SongRules& rules) {
  CompiledSong song = encode_song(score_text, rules);
  const auto problems = song_problems(song, rules);
  if (!problems.empty()) {
    std::string message;
    for (const std::string& problem : problems) message += (message.empty() ? "" : "\n") + problem;
    throw pack::Error(message);
  }
  return song;
}

std::vector<uint8_t> compile_song(std::string_view score_text, const SongRules& rules) {
  return compile_score(score_text, rules).bytes;
}

}  // namespace song
