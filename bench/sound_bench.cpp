// Cost of one second of mixed sound, with each OPL2 core and with the
// General MIDI synthesizer beside it, on one thread and on two, as a ratio
// to real time: the counter
// "x_real_time" is how many seconds of sound one second of processor time
// makes. The load is the song itself: the OPL2 and MPU-401 streams of the
// intro's first 40 seconds, recorded once on the emulated PC and replayed in
// a loop at their machine times.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "host/sound/native/native_sound_tables.h"
#include "host/native/record_device_streams.h"
#include "host/core/sound_devices.h"
#include "host/sound/sample_clock.h"
#include "host/sound/sound_engine.h"
#include "pc/emulated/machine.h"

namespace {

constexpr long kRecordedFrames = 40 * 50;

struct Streams {
  std::vector<emulated::OplWrite> opl;
  std::vector<emulated::MidiByte> midi;
  uint64_t length = 0;  // machine time
};

const Streams& song_streams() {
  static const Streams streams = [] {
    auto recorded = host::record_device_streams(kRecordedFrames);
    return Streams{std::move(recorded.opl), std::move(recorded.midi), recorded.end};
  }();
  return streams;
}

// `block`: the frames of one render call (the window's audio callback asks
// for 512, the headless renderer for up to 8192); `two_threads`: the synth
// on a thread of its own beside the core.
void one_second_of_sound(benchmark::State& state, const char* core, const char* midi, size_t block = 512,
                         bool two_threads = false) {
  const Streams& song = song_streams();
  host::Options options;
  options.opl_core = core;
  options.midi_target = midi;
  std::vector<std::string> messages;
  auto engine = host::make_sound_engine(options, host::sound::native_sound_tables(), messages);
  if (!messages.empty()) {
    state.SkipWithError(messages.front().c_str());
    return;
  }
  engine->use_second_thread(two_threads);
  const uint32_t rate = engine->rate();
  std::vector<int16_t> buffer(2 * block);
  size_t next_opl = 0, next_midi = 0;
  uint64_t loop_start = 0;  // machine time at which the recording's time 0 falls
  for (auto _ : state) {
    const uint64_t second_end = engine->rendered() + rate;
    while (engine->rendered() < second_end) {
      const uint64_t block_end = std::min<uint64_t>(engine->rendered() + block, second_end);
      const uint64_t until = host::sound::first_time_of(block_end, rate);
      for (;;) {
        if (next_opl == song.opl.size() && next_midi == song.midi.size()) {
          next_opl = next_midi = 0;
          loop_start += song.length;
        }
        const bool opl_first = next_midi == song.midi.size() ||
                               (next_opl < song.opl.size() && song.opl[next_opl].time <= song.midi[next_midi].time);
        const uint64_t time = loop_start + (opl_first ? song.opl[next_opl].time : song.midi[next_midi].time);
        if (time >= until) break;
        if (opl_first) {
          engine->opl_write(time, song.opl[next_opl].reg, song.opl[next_opl].value);
          ++next_opl;
        } else {
          engine->midi_byte(time, song.midi[next_midi].value);
          ++next_midi;
        }
      }
      const auto frames = static_cast<size_t>(block_end - engine->rendered());
      engine->render(buffer.data(), frames);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["opl_writes"] = static_cast<double>(song.opl.size());
  state.counters["midi_bytes"] = static_cast<double>(song.midi.size());
}

void nuked(benchmark::State& state) { one_second_of_sound(state, "nuked", "none"); }
void dosbox(benchmark::State& state) { one_second_of_sound(state, "dosbox", "none"); }
void mame(benchmark::State& state) { one_second_of_sound(state, "mame", "none"); }
void nuked_and_general_midi(benchmark::State& state) { one_second_of_sound(state, "nuked", "synth"); }
void dosbox_and_general_midi(benchmark::State& state) { one_second_of_sound(state, "dosbox", "synth"); }
void mame_and_general_midi(benchmark::State& state) { one_second_of_sound(state, "mame", "synth"); }
void nuked_and_general_midi_long(benchmark::State& state) { one_second_of_sound(state, "nuked", "synth", 8192); }
void nuked_and_general_midi_two_threads(benchmark::State& state) {
  one_second_of_sound(state, "nuked", "synth", 8192, true);
}
void dosbox_and_general_midi_two_threads(benchmark::State& state) {
  one_second_of_sound(state, "dosbox", "synth", 8192, true);
}
void mame_and_general_midi_two_threads(benchmark::State& state) {
  one_second_of_sound(state, "mame", "synth", 8192, true);
}

}  // namespace

// Wall-clock time throughout: with two threads, the processor time of the
// calling thread alone would flatter the figure.
BENCHMARK(nuked)->Name("SoundSecond/opl_nuked")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(dosbox)->Name("SoundSecond/opl_dosbox")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(mame)->Name("SoundSecond/opl_mame")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(nuked_and_general_midi)
    ->Name("SoundSecond/opl_nuked_with_general_midi")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(dosbox_and_general_midi)
    ->Name("SoundSecond/opl_dosbox_with_general_midi")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(mame_and_general_midi)
    ->Name("SoundSecond/opl_mame_with_general_midi")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(nuked_and_general_midi_long)
    ->Name("SoundSecond/opl_nuked_with_general_midi_8192_frame_calls")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(nuked_and_general_midi_two_threads)
    ->Name("SoundSecond/opl_nuked_with_general_midi_two_threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(dosbox_and_general_midi_two_threads)
    ->Name("SoundSecond/opl_dosbox_with_general_midi_two_threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(mame_and_general_midi_two_threads)
    ->Name("SoundSecond/opl_mame_with_general_midi_two_threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
