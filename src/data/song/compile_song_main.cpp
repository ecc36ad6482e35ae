// compile_song --midi OUT.mid SCORE [PASSES]
//                                       the compiled song as a MIDI file, to listen to
// compile_song --figures SCORE          per-track figures and every broken rule
// compile_song --clashes SCORE          notes that do not fit their chord
#include <cstdio>
#include <exception>
#include <map>
#include <string>

#include "clash_check.h"
#include "midi_file.h"
#include "pack_output.h"
#include "song_compiler.h"
#include "song_playback.h"

namespace {

// Broken rules become warnings on stderr, and the file is written regardless. A source that cannot
// be encoded at all ends in an exception instead.
int write_midi(const char* output, const char* input, unsigned passes) {
  // A song that breaks its rules can still be listened to while it is being written.
  const auto song = song::encode_song(pack::read_file(input));
  for (const auto& problem : song::song_problems(song)) std::fprintf(stderr, "warning: %s\n", problem.c_str());
  std::vector<uint16_t> starts;
  // Each track starts where the bytes of those before it end: sizes 2295, 1377 and 2816 give
  // starts 0, 2295, 3672 and 6488.
  size_t start = 0;
  for (const auto& track : song.tracks) {
    starts.push_back(static_cast<uint16_t>(start));
    start += track.bytes.size();
  }
  const uint32_t ticks = song::stormharbour_rules().length * passes;
  const auto notes = song::play_song(song.bytes, starts, ticks);
  // The file runs 100 ticks past the playing time, so the last notes are held that much longer
  // before their note-offs.
  const auto file = song::midi_file(notes, ticks + 100);
  pack::write_file_atomically(output, std::string(file.begin(), file.end()));
  std::printf("%s: %zu notes in %u ticks\n", output, notes.size(), ticks);
  return 0;
}

// Counts notes and delays per track, with a tally of each delay length. For note, note, delay 60,
// delay 60 it prints 2 notes and 2 delays, 1 after notes and 1 without, and the tally 60x2.
void print_figures(const song::CompiledSong& song) {
  for (size_t index = 0; index < song.tracks.size(); ++index) {
    const auto& events = song.tracks[index].events;
    int notes = 0, delays = 0, onsets = 0, held = 0;
    std::string values;
    std::map<uint32_t, int> by_value;
    bool notes_before = false;
    for (const auto& event : events) {
      if (event.kind == song::TrackEvent::Kind::note) {
        ++notes;
        // Stays set until the next delay, so notes struck together count as one onset. A loop
        // event leaves it as it is.
        notes_before = true;
      } else if (event.kind != song::TrackEvent::Kind::loop) {
        ++delays;
        ++by_value[event.ticks];
        if (notes_before) {
          ++onsets;
        } else {
          ++held;
        }
        notes_before = false;
      }
    }
    for (const auto& [ticks, count] : by_value) values += " " + std::to_string(ticks) + "x" + std::to_string(count);
    std::printf("track %zu: %zu bytes, %d notes, %d delays (%d after notes, %d without), delays:%s\n", index,
                song.tracks[index].bytes.size(), notes, delays, onsets, held, values.c_str());
  }
}

// The exit status tells scripts the outcome: 0 for success, 1 when rules are broken or clashes are
// found, 2 for wrong usage.
int run_tool(int argc, char** argv) {
  const std::string mode = argc >= 2 ? argv[1] : "";
  if (mode == "--midi" && (argc == 4 || argc == 5)) {
    // Without PASSES the song is played once. A word that is no number makes std::stoul throw,
    // which main reports.
    return write_midi(argv[2], argv[3], argc == 5 ? static_cast<unsigned>(std::stoul(argv[4])) : 1);
  }
  if (mode == "--figures" && argc == 3) {
    const auto song = song::encode_song(pack::read_file(argv[2]));
    print_figures(song);
    const auto problems = song::song_problems(song);
    for (const auto& problem : problems) std::printf("%s\n", problem.c_str());
    return problems.empty() ? 0 : 1;
  }
  if (mode == "--clashes" && argc == 3) {
    const auto clashes = song::find_clashes(song::parse_score(pack::read_file(argv[2])));
    for (const auto& clash : clashes) std::printf("%s\n", clash.c_str());
    std::printf("%zu clashes\n", clashes.size());
    return clashes.empty() ? 0 : 1;
  }
  std::fprintf(stderr, "usage: %s --midi OUT.mid SCORE [PASSES] | --figures SCORE | --clashes SCORE\n",
               argv[0]);
  return 2;
}

}  // namespace

// Errors thrown while reading, parsing or writing end here as one line on stderr and status 1.
int main(int argc, char** argv) {
  try {
    return run_tool(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
