// The mix's settings on the General MIDI synthesizer. It plays in the FM
// chip's pitch: the tuning table is what the intro's F-numbers give on the
// chip's clock, the FM core really sounds there, and the synthesizer is
// tuned by as much, after a System Reset too. And the lead's channels play
// louder by their channel volume, after a reset too.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/sound/native/native_sound_tables.h"
#include "host/sound/native/midi_synth.h"
#include "host/sound/mix_levels.h"
#include "host/sound/opl_core.h"
#include "host/sound/sound_tables.h"
#include "music/sequencer.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr double kChipHz = 3579545.0 / 72.0;

double cents(double ratio) { return 1200.0 * std::log2(ratio); }
double equal_temperament(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// The rising zero crossings' rate, between their first and last, from
// `skip` samples on: the sound's fundamental when it is nearly a sine.
double crossing_rate(const std::vector<float>& x, size_t skip) {
  double first = -1, last = -1;
  long count = 0;
  for (size_t i = skip + 1; i < x.size(); ++i) {
    if (x[i - 1] < 0 && x[i] >= 0) {
      const double at = double(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
      if (first < 0) first = at;
      last = at;
      ++count;
    }
  }
  return count > 1 ? double(count - 1) * kRate / (last - first) : 0.0;
}

// Block and F-number of note n, as the sequencer plays it.
struct Pitch {
  int block;
  int f_number;
};
Pitch chip_pitch(int note) {
  const int d = note - 13;
  return {d / 12, FNumberTable[d % 12]};
}

TEST(FmTuning, TableIsTheChipsPitchOfEachPitchClass) {
  for (int note = 60; note < 72; ++note) {
    const Pitch p = chip_pitch(note);
    const double hz = p.f_number * kChipHz / std::pow(2.0, 20 - p.block);
    EXPECT_NEAR(host::sound::kFmPitchCents[note % 12], cents(hz / equal_temperament(note)), 0.005) << note;
  }
}

// Each core resamples the chip's output to the stream's rate; they stay
// within a cent of the chip.
TEST(FmTuning, FmCoresSoundAtTheTablesPitch) {
  for (const auto& kind : host::sound::native_sound_tables().opl_cores) {
  for (int note = 60; note < 72; ++note) {
    auto core = kind.make(kRate);
    // Channel 0 as a plain sine: both operators added, the modulator silent.
    for (auto [reg, value] : std::vector<std::pair<uint8_t, uint8_t>>{
             {0x20, 0x21}, {0x23, 0x21}, {0x40, 0x3F}, {0x43, 0x00}, {0x60, 0xF0}, {0x63, 0xF0},
             {0x80, 0x00}, {0x83, 0x00}, {0xC0, 0x01}}) {
      core->write(reg, value);
    }
    const Pitch p = chip_pitch(note);
    core->write(0xA0, static_cast<uint8_t>(p.f_number & 0xFF));
    core->write(0xB0, static_cast<uint8_t>(0x20 | p.block << 2 | p.f_number >> 8));
    std::vector<int16_t> stereo(2 * kRate);
    core->render(stereo.data(), kRate);
    std::vector<float> left(kRate);
    for (size_t i = 0; i < kRate; ++i) left[i] = stereo[2 * i];
    const double heard = cents(crossing_rate(left, kRate / 10) / equal_temperament(note));
    EXPECT_NEAR(host::sound::kFmPitchCents[note % 12], heard, 1.0) << kind.name << " " << note;
  }
  }
}

// A nearly sine-like General MIDI program, its A4 for one second.
constexpr uint8_t kOcarina = 79;
constexpr int kA4 = 69;

// Without reverb and chorus, whose sweeps would move the measure.
std::vector<float> play_a4(host::sound::MidiDevice& device, uint8_t channel = 0) {
  device.message(std::vector<uint8_t>{static_cast<uint8_t>(0xC0 | channel), kOcarina});
  device.message(std::vector<uint8_t>{static_cast<uint8_t>(0xB0 | channel), 91, 0});
  device.message(std::vector<uint8_t>{static_cast<uint8_t>(0xB0 | channel), 93, 0});
  device.message(std::vector<uint8_t>{static_cast<uint8_t>(0x90 | channel), kA4, 0x7F});
  std::vector<float> left(kRate), right(kRate);
  device.render(left.data(), right.data(), kRate);
  device.message(std::vector<uint8_t>{static_cast<uint8_t>(0x80 | channel), kA4, 0x7F});
  std::vector<float> tail_left(kRate / 2), tail_right(kRate / 2);
  device.render(tail_left.data(), tail_right.data(), kRate / 2);
  return left;
}

TEST(FmTuning, SynthPlaysInTheChipsPitchAfterAResetToo) {
  std::string message;
  auto device = host::sound::make_midi_synth(kRate, "", message);
  if (!device) GTEST_SKIP() << message;

  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_synth_t* plain = new_fluid_synth(settings);
  ASSERT_NE(fluid_synth_sfload(plain, host::sound::default_sound_font().c_str(), 1), FLUID_FAILED);
  fluid_synth_program_change(plain, 0, kOcarina);
  fluid_synth_cc(plain, 0, 91, 0);
  fluid_synth_cc(plain, 0, 93, 0);
  fluid_synth_noteon(plain, 0, kA4, 127);
  std::vector<float> left(kRate), right(kRate);
  fluid_synth_write_float(plain, kRate, left.data(), 0, 1, right.data(), 0, 1);
  const double untuned = crossing_rate(left, kRate / 5);
  delete_fluid_synth(plain);
  delete_fluid_settings(settings);
  ASSERT_GT(untuned, 400.0);

  // Within a cent and a half: the voice's vibrato moves the crossings a little.
  const double tuned = crossing_rate(play_a4(*device), kRate / 5);
  EXPECT_NEAR(host::sound::kFmPitchCents[kA4 % 12], cents(tuned / untuned), 1.5);
  device->message(std::vector<uint8_t>{0xFF});
  const double after_reset = crossing_rate(play_a4(*device), kRate / 5);
  EXPECT_NEAR(host::sound::kFmPitchCents[kA4 % 12], cents(after_reset / untuned), 1.5);
}

double rms_db(const std::vector<float>& x) {
  double sum = 0;
  for (float v : x) sum += double(v) * v;
  return 10 * std::log10(sum / double(x.size()));
}

TEST(MixLevels, LeadChannelsPlayLouderByTheirVolumeAfterAResetToo) {
  std::string message;
  auto device = host::sound::make_midi_synth(kRate, "", message);
  if (!device) GTEST_SKIP() << message;
  // The channel volume scales the gain with its square; 100 is the default.
  const double lift = 40 * std::log10(host::sound::kLeadMidiVolume / 100.0);
  ASSERT_GT(lift, 0.5);
  for (int round = 0; round < 2; ++round) {
    const double other = rms_db(play_a4(*device, 0));
    for (int lead : host::sound::kLeadMidiChannels) {
      const double heard = rms_db(play_a4(*device, static_cast<uint8_t>(lead)));
      EXPECT_NEAR(heard - other, lift, 0.3) << "channel " << lead << (round ? " after a reset" : "");
    }
    device->message(std::vector<uint8_t>{0xFF});
  }
}

}  // namespace
