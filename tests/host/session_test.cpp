// The session decides in one place whether the PC has an MPU-401: with a
// MIDI target that plays, or with a MIDI capture, which is a target of its
// own; never with --midi none. A virtual clock without a sound output makes
// no synthesizer at all.
#include "host/core/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "host/sound/midi_synth.h"

namespace {

struct Case {
  const char* name;
  host::SoundDrive drive;
  const char* midi_target;
  bool wav;
  bool midi_capture;
  bool present;
  bool needs_synth;  // the answer depends on a sound font being there
};

class SessionMpu : public testing::TestWithParam<Case> {};

TEST_P(SessionMpu, IsPresentOnlyWhereSomethingHearsIt) {
  const Case& c = GetParam();
  if (c.needs_synth && host::sound::default_sound_font().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
  const auto stem = std::filesystem::temp_directory_path() / ("session_" + std::string(c.name) + "_" + std::to_string(getpid()));
  host::Options options;
  options.midi_target = c.midi_target;
  if (c.wav) options.wav = stem.string() + ".wav";
  if (c.midi_capture) options.midi_capture = stem.string() + ".mid";
  emulated::Machine machine;
  std::string error;
  testing::internal::CaptureStderr();
  auto session = host::Session::open(options, machine, c.drive, error);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(session) << error;
  EXPECT_EQ(machine.mpu.present, c.present);
  EXPECT_EQ(said.find("--midi none leaves the PC without an MPU-401") != std::string::npos,
            c.midi_capture && std::string(c.midi_target) == "none")
      << said;
  EXPECT_TRUE(session->finish().empty());
  std::filesystem::remove(options.wav);
  std::filesystem::remove(options.midi_capture);
}

using host::SoundDrive;
INSTANTIATE_TEST_SUITE_P(
    Choices, SessionMpu,
    testing::Values(Case{"HeadlessWithoutSound", SoundDrive::kMachineTime, "synth", false, false, false, false},
                    Case{"HeadlessWav", SoundDrive::kMachineTime, "synth", true, false, true, true},
                    Case{"HeadlessWavNone", SoundDrive::kMachineTime, "none", true, false, false, false},
                    Case{"HeadlessCapture", SoundDrive::kMachineTime, "synth", false, true, true, false},
                    Case{"HeadlessCaptureNone", SoundDrive::kMachineTime, "none", false, true, false, false},
                    Case{"SilentWindow", SoundDrive::kNone, "synth", false, false, false, false},
                    Case{"SilentWindowCapture", SoundDrive::kNone, "synth", false, true, true, false},
                    Case{"AudioStream", SoundDrive::kAudioStream, "synth", false, false, true, true},
                    Case{"AudioStreamNone", SoundDrive::kAudioStream, "none", false, false, false, false}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
