// What the check of a sound font costs beside the load it comes before:
// opening and checking the system's General MIDI fonts (FluidR3_GM, 148 MB,
// and TimGM6mb, 6 MB) against making the whole synthesizer with them, the
// check included. The check reads the headers and preset data only, never
// the sample data.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "host/sound/native/checked_sound_font.h"
#include "host/sound/native/midi_synth.h"

namespace {

void check_font(benchmark::State& state, const char* path) {
  if (!std::filesystem::exists(path)) {
    state.SkipWithError((std::string(path) + " is not installed").c_str());
    return;
  }
  for (auto _ : state) {
    std::string message;
    auto font = host::sound::OpenSoundFont::open(path, message);
    if (!font) state.SkipWithError(message.c_str());
    benchmark::DoNotOptimize(font);
  }
}

void make_synth(benchmark::State& state, const char* path) {
  if (!std::filesystem::exists(path)) {
    state.SkipWithError((std::string(path) + " is not installed").c_str());
    return;
  }
  for (auto _ : state) {
    std::string message;
    auto synth = host::sound::make_midi_synth(44100, path, message);
    if (!synth) state.SkipWithError(message.c_str());
    benchmark::DoNotOptimize(synth);
  }
}

BENCHMARK_CAPTURE(check_font, FluidR3_GM, "/usr/share/sounds/sf2/FluidR3_GM.sf2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(make_synth, FluidR3_GM, "/usr/share/sounds/sf2/FluidR3_GM.sf2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(check_font, TimGM6mb, "/usr/share/sounds/sf2/TimGM6mb.sf2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(make_synth, TimGM6mb, "/usr/share/sounds/sf2/TimGM6mb.sf2")->Unit(benchmark::kMillisecond);

}  // namespace
