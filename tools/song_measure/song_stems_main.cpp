// song_stems OUT_DIR [--opl CORE] [--seconds-after S] [--score SCORE] [--each-channel]
//
// Runs the intro for one period of the song and S seconds more (default 8,
// to hear the loop's seam), then renders through the host's sound engine:
//   mix.wav      what the player plays: FM and General MIDI
//   fm.wav       the FM part alone (as --midi none), gm.wav the MIDI part alone
//   lead.wav     the lead's channels alone, rest.wav all the others (in the mix)
//   fm_lead.wav  fm_rest.wav  the same on the FM chip alone
//   gm_lead.wav  gm_rest.wav  and on the General MIDI synthesizer alone
//   fm_chN.wav   with --each-channel: each FM channel 0 to 7 alone
// and writes OUT_DIR/sections.txt (name, bars, start and end in seconds of
// the files) for measure.sh. Prints the clicks of the mix and of the FM part
// by both rules of click_finder.h, each at its bar, beat and sixteenth, with
// the key-ons within 2 ms; those of the first period are counted, the later
// ones (marked "+") are the loop's seam.
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "click_finder.h"
#include "click_report.h"
#include "frame/frame_clock.h"
#include "host/capture/wav_writer.h"
#include "host/sound/sample_clock.h"
#include "host/sound/sound_engine.h"
#include "pack_output.h"
#include "song_recording.h"
#include "song_sections.h"
#include "stem_render.h"

namespace {

using song_measure::SongMap;
using song_measure::SongRecording;

// The lead (track 0) plays on these channels, on both devices.
constexpr unsigned kLeadChannels[] = {6, 7};
constexpr uint64_t kTickCycles = kFrameClockDivisor;

struct Paths {
  std::string out;
  std::string score = SONG_SCORE_PATH;
};

double seconds(uint64_t time) { return double(time) / double(emulated::kPitHz); }

bool write_wav(const std::string& path, const std::vector<int16_t>& stereo) {
  std::string error;
  auto wav = host::capture::WavWriter::create(path, host::sound::kDefaultRate, error);
  if (wav) {
    wav->append(stereo.data(), stereo.size() / 2);
    error = wav->close();
  }
  if (!error.empty()) std::fprintf(stderr, "song_stems: %s\n", error.c_str());
  return error.empty();
}

void write_sections(const std::string& path, const SongMap& map, const SongRecording& recording) {
  std::string text;
  auto line = [&](const std::string& name, int first, int last, uint32_t start, uint32_t end) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%s %d %d %.4f %.4f\n", name.c_str(), first, last,
                  seconds(recording.song_start + start * kTickCycles), seconds(recording.song_start + end * kTickCycles));
    text += buffer;
  };
  const auto& bars = map.score.bars;
  line("song", bars.front().number, bars.back().number, 0, map.score.length);
  // Where the lead plays: from its first bar to the end.
  for (const auto& section : map.sections) {
    if (section.first_bar > 1) {
      line("with-lead", section.first_bar, bars.back().number, section.start, map.score.length);
      break;
    }
  }
  for (const auto& section : map.sections) line(section.name, section.first_bar, section.last_bar, section.start, section.end);
  pack::write_file_atomically(path, text);
}

int run(int argc, char** argv) {
  Paths paths;
  host::Options options;
  double seconds_after = 8.0;
  bool each_channel = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--opl" && i + 1 < argc) {
      options.opl_core = argv[++i];
    } else if (arg == "--score" && i + 1 < argc) {
      paths.score = argv[++i];
    } else if (arg == "--seconds-after" && i + 1 < argc) {
      seconds_after = std::stod(argv[++i]);
    } else if (arg == "--each-channel") {
      each_channel = true;
    } else if (paths.out.empty() && arg[0] != '-') {
      paths.out = arg;
    } else {
      paths.out.clear();
      break;
    }
  }
  if (paths.out.empty()) {
    std::fprintf(stderr, "usage: song_stems OUT_DIR [--opl CORE] [--seconds-after S] [--score SCORE] [--each-channel]\n");
    return 2;
  }
  const SongMap map = song_measure::map_song(pack::read_file(paths.score));
  // The song starts about a second after the first frame.
  const long frames = static_cast<long>(map.score.length) + 50 + static_cast<long>(seconds_after * 50);
  const SongRecording recording = song_measure::record_song(frames);
  if (recording.song_start == 0) {
    std::fprintf(stderr, "song_stems: the song never started\n");
    return 1;
  }
  write_sections(paths.out + "/sections.txt", map, recording);

  std::bitset<16> all;
  all.set();
  std::bitset<16> lead;
  for (unsigned channel : kLeadChannels) lead.set(channel);
  struct Stem {
    const char* file;
    song_measure::StemChoice choice;
    const char* clicks;
  };
  const Stem stems[] = {
      {"mix.wav", {all, true, true}, "mix"}, {"fm.wav", {all, true, false}, "fm"},
      {"gm.wav", {all, false, true}, nullptr}, {"lead.wav", {lead, true, true}, nullptr},
      {"rest.wav", {~lead, true, true}, nullptr}, {"fm_lead.wav", {lead, true, false}, nullptr},
      {"fm_rest.wav", {~lead, true, false}, nullptr}, {"gm_lead.wav", {lead, false, true}, nullptr},
      {"gm_rest.wav", {~lead, false, true}, nullptr},
  };
  bool ok = true;
  struct Listened {
    const char* label;
    std::vector<int16_t> sound;
  };
  std::vector<Listened> listened;
  for (const Stem& stem : stems) {
    auto sound = song_measure::render_stem(recording, stem.choice, options);
    ok = write_wav(paths.out + "/" + stem.file, sound) && ok;
    if (stem.clicks) listened.push_back({stem.clicks, std::move(sound)});
  }

  // Each FM channel alone, rendered when a click needs it: the note that jumps.
  std::map<unsigned, std::vector<int16_t>> alone;
  const song_measure::ChannelSound channel_sound = [&](unsigned channel) -> const std::vector<int16_t>& {
    auto found = alone.find(channel);
    if (found == alone.end()) {
      std::bitset<16> one;
      one.set(channel);
      found = alone.emplace(channel, song_measure::render_stem(recording, {one, true, false}, options)).first;
    }
    return found->second;
  };
  if (each_channel) {
    for (unsigned channel = 0; channel < 8; ++channel) {
      ok = write_wav(paths.out + "/fm_ch" + std::to_string(channel) + ".wav", channel_sound(channel)) && ok;
    }
  }
  struct Rule {
    const char* name;
    const song_measure::ClickRule& rule;
  };
  const Rule rules[] = {{"larger-side", song_measure::kSideClickRule}, {"both-sides", song_measure::kAroundClickRule}};
  for (const Listened& stem : listened) {
    for (const Rule& rule : rules) {
      const auto clicks = song_measure::find_clicks(stem.sound, rule.rule);
      std::fputs(song_measure::list_clicks(stem.label, rule.name, clicks, map, recording, channel_sound).text.c_str(),
                 stdout);
    }
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "song_stems: %s\n", error.what());
    return 1;
  }
}
