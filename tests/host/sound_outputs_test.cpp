// The sound outputs of a session on a virtual clock, on a machine whose
// ports a small routine drives: an MPU-401 start-up, a piano note on General MIDI and a sine tone
// on the OPL2. The mix must hold both, the captures what was sent.
#include "host/core/intro_run.h"
#include "host/native/native_setup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "host/sound/native/midi_synth.h"
#include "host/sound/mix_levels.h"
#include "pc/cpu.h"
#include "pc/ports.h"
#include "support/intro_run.h"
#include "support/sound_files.h"

namespace {

constexpr double kOplHz = 580 * 49716.0 / 65536;  // F-number 580, block 4: 440 Hz
// Note 72, in the FM chip's pitch that the synthesizer is tuned to.
const double kMidiHz = 523.25 * std::pow(2.0, host::sound::kFmPitchCents[72 % 12] / 1200);
constexpr uint64_t kBiosTick = 65536;

void opl(uint8_t reg, uint8_t value) {
  pc::out8(0x388, reg);
  pc::out8(0x389, value);
}
void midi(uint8_t byte) { pc::out8(0x330, byte); }
void wait_ticks(int count) {
  for (int i = 0; i < count; ++i) pc::idle();
}

void tone_routine() {
  pc::out8(0x331, 0xFF);
  (void)pc::in8(0x330);
  pc::out8(0x331, 0x3F);
  (void)pc::in8(0x330);
  midi(0xFF);
  midi(0xC0);
  midi(0x00);
  opl(0x01, 0x00);
  opl(0x20, 0x21);  // modulator: sustained, multiple 1
  opl(0x40, 0x3F);  // and silent: the carrier plays a plain sine
  opl(0x23, 0x21);
  opl(0x43, 0x08);
  opl(0x63, 0xF0);
  opl(0x83, 0x0F);
  opl(0xA0, 580 & 0xFF);
  opl(0xB0, 0x20 | (4 << 2) | (580 >> 8));
  midi(0x90);
  midi(72);
  midi(0x7F);
  wait_ticks(20);  // 1.1 s of the BIOS's 18.2 Hz
  opl(0xB0, (4 << 2) | (580 >> 8));
  midi(0x80);
  midi(72);
  midi(0x40);
  wait_ticks(2);
}

// The amplitude of the component at `hz` in the left channel over
// [from, to) seconds, through a Hann window that keeps a neighbour's
// leakage out.
double amplitude(const testing_support::Wav& wav, double hz, double from, double to) {
  const auto first = static_cast<size_t>(from * wav.rate), last = static_cast<size_t>(to * wav.rate);
  double re = 0, im = 0, weight = 0;
  for (size_t i = first; i < last; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i - first) / static_cast<double>(last - first));
    const double phase = 2 * std::numbers::pi * hz * static_cast<double>(i) / wav.rate;
    re += w * wav.samples[2 * i] * std::cos(phase);
    im += w * wav.samples[2 * i] * std::sin(phase);
    weight += w;
  }
  return 2 * std::hypot(re, im) / weight;
}

struct Files {
  std::string wav, mid, dro;
  ~Files() {
    for (const auto& path : {wav, mid, dro}) std::filesystem::remove(path);
  }
};

Files run_outputs(const std::string& midi_target, uint64_t& end_time, std::string& err) {
  const std::string stem =
      (std::filesystem::temp_directory_path() / ("outputs_" + midi_target + "_" + std::to_string(getpid()))).string();
  Files files{stem + ".wav", stem + ".mid", stem + ".dro"};
  host::Options options;
  options.wav = files.wav;
  options.midi_capture = files.mid;
  options.opl_capture = files.dro;
  options.midi_target = midi_target;
  host::VirtualClock clock;
  host::RunSetup setup = host::native_run_setup(options);
  setup.clock = &clock;
  setup.program = tone_routine;
  testing::internal::CaptureStderr();
  std::string error;
  auto run = host::IntroRun::open(std::move(setup), error);
  EXPECT_TRUE(run) << error;
  if (!run) {
    err = testing::internal::GetCapturedStderr();
    return files;
  }
  run->run();
  EXPECT_EQ(run->finish(), std::vector<std::string>{});
  err = testing::internal::GetCapturedStderr();
  end_time = run->machine().now();
  return files;
}

TEST(SoundOutputs, TheMixHoldsBothVoicesAndTheCapturesWhatWasSent) {
  if (host::sound::default_sound_font().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
  uint64_t end_time = 0;
  std::string err;
  const Files files = run_outputs("synth", end_time, err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(end_time, 22 * kBiosTick);

  const auto wav = testing_support::parse_wav(testing_support::read_file(files.wav));
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.rate, 44100u);
  EXPECT_EQ(wav.samples.size(), 2 * (end_time * 44100 / 1193182));
  const double opl_level = amplitude(wav, kOplHz, 0.1, 0.6);
  const double midi_level = amplitude(wav, kMidiHz, 0.1, 0.6);
  std::printf("FM tone %.0f, piano %.0f (of 32768)\n", opl_level, midi_level);
  EXPECT_GT(opl_level, 1000) << "the FM tone";
  EXPECT_GT(midi_level, 300) << "the piano";
  int peak = 0;
  for (const int16_t s : wav.samples) peak = std::max(peak, std::abs(int{s}));
  EXPECT_LT(peak, 32767);
  // Both keyed off at 1.1 s: quiet by the end.
  EXPECT_LT(amplitude(wav, kOplHz, 1.15, 1.2), opl_level / 10);

  const auto smf = testing_support::parse_smf(testing_support::read_file(files.mid));
  std::vector<testing_support::SmfEvent> channel_events;
  for (const auto& e : smf.events)
    if (e.bytes[0] < 0xF0) channel_events.push_back(e);
  const std::vector<testing_support::SmfEvent> expected = {
      // No program timer: a file tick is one of the BIOS's 18.2 Hz ticks.
      {0, {0xC0, 0x00}}, {0, {0x90, 72, 0x7F}}, {20, {0x80, 72, 0x40}}};
  EXPECT_EQ(channel_events, expected);

  const auto dro = testing_support::parse_dro(testing_support::read_file(files.dro));
  ASSERT_EQ(dro.writes.size(), 10u);
  EXPECT_EQ(dro.writes[7], (testing_support::DroWrite{0, 0xA0, 580 & 0xFF}));
  EXPECT_EQ(dro.writes[8], (testing_support::DroWrite{0, 0xB0, 0x32}));
  EXPECT_EQ(dro.writes[9], (testing_support::DroWrite{1099, 0xB0, 0x12}));
  EXPECT_EQ(dro.length_ms, 1208u);
}

TEST(SoundOutputs, WithoutAMidiTargetTheMpuIsAbsentAndOnlyTheFmToneSounds) {
  uint64_t end_time = 0;
  std::string err;
  const Files files = run_outputs("none", end_time, err);
  EXPECT_EQ(err, "stormharbour: --midi none leaves the PC without an MPU-401: " + files.mid + " gets no notes\n");
  const auto wav = testing_support::parse_wav(testing_support::read_file(files.wav));
  EXPECT_GT(amplitude(wav, kOplHz, 0.1, 0.6), 1000);
  EXPECT_LT(amplitude(wav, kMidiHz, 0.1, 0.6), 10);
  const auto smf = testing_support::parse_smf(testing_support::read_file(files.mid));
  for (const auto& e : smf.events) EXPECT_EQ(e.bytes[0], 0xFF) << "only the tempo, the name and the end";
}

}  // namespace
