// song_stems OUT_DIR [--opl CORE] [--seconds-after S] [--score SCORE]
//
// Runs the intro for one period of the song and S seconds more (default 8,
// to hear the loop's seam), then renders through the host's sound engine:
//   mix.wav      what the player plays: FM and General MIDI
//   fm.wav       the FM part alone (as --midi none), gm.wav the MIDI part alone
//   lead.wav     the lead's channels alone, rest.wav all the others (in the mix)
//   fm_lead.wav  fm_rest.wav  the same on the FM chip alone
//   gm_lead.wav  gm_rest.wav  and on the General MIDI synthesizer alone
// and writes OUT_DIR/sections.txt (name, bars, start and end in seconds of
// the files) for measure.sh. Prints the clicks of the mix and of the FM part
// in the first period, each with its bar and the key-ons within 2 ms.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "click_finder.h"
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
constexpr uint64_t kNearKeyOn = emulated::kPitHz * 2 / 1000;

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

void report_clicks(const char* label, const std::vector<int16_t>& stereo, const SongMap& map,
                   const SongRecording& recording) {
  const uint32_t rate = host::sound::kDefaultRate;
  const auto clicks = song_measure::find_clicks(stereo);
  const uint64_t period_end = recording.song_start + map.score.length * kTickCycles;
  size_t in_period = 0;
  std::string list;
  for (const auto& click : clicks) {
    const uint64_t time = host::sound::first_time_of(click.frame, rate);
    if (time < recording.song_start) continue;
    if (time < period_end) ++in_period;
    const uint64_t tick = (time - recording.song_start) / kTickCycles;
    std::string near;
    for (const auto& write : recording.opl) {
      if (write.reg < 0xB0 || write.reg > 0xB8 || !(write.value & 0x20)) continue;
      if (write.time + kNearKeyOn < time || write.time > time + kNearKeyOn) continue;
      char buffer[48];
      std::snprintf(buffer, sizeof buffer, " ch%d %+.1fms", write.reg - 0xB0,
                    (double(write.time) - double(time)) * 1000.0 / double(emulated::kPitHz));
      near += buffer;
    }
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, "    %-8s %7.2f s  step %5d  x%-6.1f key-on:%s\n", map.where(tick).c_str(),
                  seconds(time), click.step, click.times_local, near.empty() ? " none" : near.c_str());
    list += buffer;
  }
  const double minutes = double(map.score.length * kTickCycles) / double(emulated::kPitHz) / 60.0;
  std::printf("clicks %-4s %3zu in the period, %.2f a minute\n%s", label, in_period, double(in_period) / minutes,
              list.c_str());
}

int run(int argc, char** argv) {
  Paths paths;
  host::Options options;
  double seconds_after = 8.0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--opl" && i + 1 < argc) {
      options.opl_core = argv[++i];
    } else if (arg == "--score" && i + 1 < argc) {
      paths.score = argv[++i];
    } else if (arg == "--seconds-after" && i + 1 < argc) {
      seconds_after = std::stod(argv[++i]);
    } else if (paths.out.empty() && arg[0] != '-') {
      paths.out = arg;
    } else {
      paths.out.clear();
      break;
    }
  }
  if (paths.out.empty()) {
    std::fprintf(stderr, "usage: song_stems OUT_DIR [--opl CORE] [--seconds-after S] [--score SCORE]\n");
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
  for (const Stem& stem : stems) {
    const auto sound = song_measure::render_stem(recording, stem.choice, options);
    ok = write_wav(paths.out + "/" + stem.file, sound) && ok;
    if (stem.clicks) report_clicks(stem.clicks, sound, map, recording);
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
