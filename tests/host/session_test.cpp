// The run decides in one place whether the PC has an MPU-401: with a MIDI
// target that plays, or with a MIDI capture, which is a target of its own;
// never with --midi none. A virtual clock without a sound output makes no
// synthesizer at all; a window without an audio device still records the
// sound an output asks for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "host/core/audio_clock.h"
#include "host/core/idler.h"
#include "host/core/intro_run.h"
#include "host/native/native_setup.h"
#include "host/core/wall_clock.h"
#include "host/sound/native/midi_synth.h"

namespace {

struct Case {
  const char* name;
  host::ClockKind clock;
  const char* midi_target;
  bool wav;
  bool midi_capture;
  bool present;
  bool needs_synth;  // the answer depends on a sound font being there
};

class RunMpu : public testing::TestWithParam<Case> {};

TEST_P(RunMpu, IsPresentOnlyWhereSomethingHearsIt) {
  const Case& c = GetParam();
  if (c.needs_synth && host::sound::default_sound_font().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
  const auto stem = std::filesystem::temp_directory_path() / ("session_" + std::string(c.name) + "_" + std::to_string(getpid()));
  host::Options options;
  options.midi_target = c.midi_target;
  if (c.wav) options.wav = stem.string() + ".wav";
  if (c.midi_capture) options.midi_capture = stem.string() + ".mid";
  host::SleepingIdler idler;
  host::VirtualClock virtual_clock;
  host::WallClock wall_clock(idler);
  host::AudioClock audio_clock(idler);
  host::RunSetup setup = host::native_run_setup(options);
  setup.clock = c.clock == host::ClockKind::kVirtual ? static_cast<host::Clock*>(&virtual_clock)
                : c.clock == host::ClockKind::kWall  ? static_cast<host::Clock*>(&wall_clock)
                                                     : static_cast<host::Clock*>(&audio_clock);
  std::string error;
  testing::internal::CaptureStderr();
  auto run = host::IntroRun::open(std::move(setup), error);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(run) << error;
  EXPECT_EQ(run->machine().has_mpu401(), c.present);
  EXPECT_EQ(said.find("leaves the PC without an MPU-401") != std::string::npos,
            c.midi_capture && std::string(c.midi_target) == "none")
      << said;
  run.reset();
  std::filesystem::remove(options.wav);
  std::filesystem::remove(options.midi_capture);
}

using host::ClockKind;
INSTANTIATE_TEST_SUITE_P(
    Choices, RunMpu,
    testing::Values(Case{"HeadlessWithoutSound", ClockKind::kVirtual, "synth", false, false, false, false},
                    Case{"HeadlessWav", ClockKind::kVirtual, "synth", true, false, true, true},
                    Case{"HeadlessWavNone", ClockKind::kVirtual, "none", true, false, false, false},
                    Case{"HeadlessCapture", ClockKind::kVirtual, "synth", false, true, true, false},
                    Case{"HeadlessCaptureNone", ClockKind::kVirtual, "none", false, true, false, false},
                    Case{"SilentWindow", ClockKind::kWall, "synth", false, false, false, false},
                    Case{"SilentWindowWav", ClockKind::kWall, "synth", true, false, true, true},
                    Case{"SilentWindowCapture", ClockKind::kWall, "synth", false, true, true, false},
                    Case{"AudioStream", ClockKind::kAudio, "synth", false, false, true, true},
                    Case{"AudioStreamNone", ClockKind::kAudio, "none", false, false, false, false}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
