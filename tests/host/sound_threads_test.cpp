// The synth on a second thread gives the same samples as one thread: the
// intro's own song through each OPL2 core and FluidSynth, rendered both
// ways and in calls of different lengths, compared sample for sample.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/sound/native/native_sound_tables.h"
#include "frame/entry.h"
#include "host/native/record_device_streams.h"
#include "host/core/sound_devices.h"
#include "host/sound/native/midi_synth.h"
#include "host/sound/sample_clock.h"
#include "host/sound/sound_engine.h"
#include "pc/emulated/machine.h"
#include "support/intro_run.h"

namespace {

constexpr long kFrames = 30 * 50;

struct Streams {
  std::vector<emulated::OplWrite> opl;
  std::vector<emulated::MidiByte> midi;
  uint64_t length = 0;
};

const Streams& song_streams() {
  static const Streams streams = [] {
    auto recorded = host::record_device_streams(kFrames);
    return Streams{std::move(recorded.opl), std::move(recorded.midi), recorded.end};
  }();
  return streams;
}

// The whole recording, the writes handed over a call's length ahead of the
// sound, as the headless renderer and the window do.
std::vector<int16_t> render(const std::string& core, bool two_threads, size_t call_frames, const char* midi = "synth") {
  host::Options options;
  options.opl_core = core;
  options.midi_target = midi;
  std::vector<std::string> messages;
  auto engine = host::make_sound_engine(options, host::sound::native_sound_tables(), messages);
  EXPECT_TRUE(messages.empty()) << messages.front();
  engine->use_second_thread(two_threads);
  const Streams& song = song_streams();
  const uint64_t total = host::sound::sample_at(song.length, engine->rate());
  std::vector<int16_t> out(2 * total);
  size_t next_opl = 0, next_midi = 0;
  while (engine->rendered() < total) {
    const uint64_t end = std::min<uint64_t>(engine->rendered() + call_frames, total);
    const uint64_t until = host::sound::first_time_of(end, engine->rate());
    // In the order the machine made them.
    for (;;) {
      const bool opl = next_opl < song.opl.size() &&
                       (next_midi == song.midi.size() || song.opl[next_opl].time <= song.midi[next_midi].time);
      const uint64_t time = opl ? song.opl[next_opl].time : next_midi < song.midi.size() ? song.midi[next_midi].time : until;
      if (time >= until) break;
      if (opl) {
        engine->opl_write(time, song.opl[next_opl].reg, song.opl[next_opl].value);
        ++next_opl;
      } else {
        engine->midi_byte(time, song.midi[next_midi].value);
        ++next_midi;
      }
    }
    const uint64_t at = engine->rendered();
    engine->render(out.data() + 2 * at, static_cast<size_t>(end - at));
  }
  return out;
}

class SoundThreads : public testing::TestWithParam<const char*> {};

TEST_P(SoundThreads, TwoThreadsGiveTheSamplesOfOne) {
  if (host::sound::default_sound_font().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
  const auto one = render(GetParam(), false, 512);
  const auto two = render(GetParam(), true, 8192);
  const auto two_short = render(GetParam(), true, 441);
  ASSERT_EQ(one.size(), two.size());
  size_t loud = 0;
  for (const int16_t s : one) loud += s > 1000 || s < -1000;
  EXPECT_GT(loud, one.size() / 10);  // the song, not silence
  EXPECT_TRUE(one == two) << "the two-thread render differs";
  EXPECT_TRUE(one == two_short) << "the two-thread render in short calls differs";
}

INSTANTIATE_TEST_SUITE_P(Cores, SoundThreads, testing::Values("nuked", "dosbox", "mame"));

}  // namespace
