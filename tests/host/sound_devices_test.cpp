// The devices the options ask for, and the one-line messages when one
// cannot be had: the run goes on with what is there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "host/sound/native/native_sound_tables.h"
#include "host/core/audio_clock.h"
#include "host/core/idler.h"
#include "host/core/intro_run.h"
#include "host/native/native_setup.h"
#include "host/core/sound_devices.h"
#include "host/sound/native/midi_synth.h"
#include "pc/emulated/machine.h"

namespace {

// The engine, its messages and the stderr text come from a direct call of make_sound_engine. The
// MPU-401's presence comes from a second, complete run opened with the same options.
struct Built {
  std::unique_ptr<host::sound::SoundEngine> engine;
  std::vector<std::string> messages;
  std::string stderr_text;
  bool mpu_present;
};

// Captures stderr twice. The first capture is kept, because the test expects it to be empty; the
// second only swallows the repeated messages. GoogleTest allows one stderr capture at a time, so
// the first must be fetched before the second starts.
Built build(const host::Options& options) {
  Built b;
  testing::internal::CaptureStderr();
  b.engine = host::make_sound_engine(options, host::sound::native_sound_tables(), b.messages);
  b.stderr_text = testing::internal::GetCapturedStderr();
  // The run that a window with an audio device opens decides whether the PC
  // has an MPU-401; it says the same messages again.
  host::SleepingIdler idler;
  // The clock matters: these options name no WAV and no capture, so on a virtual clock even a
  // working synthesizer target would leave the PC without an MPU-401.
  host::AudioClock clock(idler);
  host::RunSetup setup = host::native_run_setup(options);
  setup.clock = &clock;
  std::string error;
  testing::internal::CaptureStderr();
  auto run = host::IntroRun::open(std::move(setup), error);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(run) << error;
  // EXPECT_TRUE records a failure but goes on, so the null check keeps a run that did not open
  // from being dereferenced.
  b.mpu_present = run && run->machine().has_mpu401();
  return b;
}

host::Options config(std::string core, std::string target, std::string font = "") {
  host::Options c;
  c.opl_core = std::move(core);
  c.midi_target = std::move(target);
  c.soundfont = std::move(font);
  return c;
}

// Starts with the four letters of a RIFF header, so the file exists and only its content is wrong.
// It is written while the suite's parameters are built, before a test runs; the stream is a
// temporary, closed at the end of its statement.
std::string junk_file() {
  const auto path = std::filesystem::temp_directory_path() / ("not_a_font_" + std::to_string(getpid()) + ".sf2");
  std::ofstream(path) << "RIFF but nothing else";
  return path.string();
}

struct Case {
  const char* name;
  host::Options config;
  const char* core;                 // the core that plays
  bool midi;                        // a MIDI target, hence an MPU-401
  std::vector<std::string> starts;  // how each message begins
};

class SoundDevices : public testing::TestWithParam<Case> {};

TEST_P(SoundDevices, BuildsWhatIsThereAndSaysWhatIsNot) {
  const Case& c = GetParam();
  // Only the cases that expect a MIDI target need an installed font. Those for a missing font, a
  // bad port or "none" run everywhere.
  if (c.midi && host::sound::default_sound_font().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
  const Built b = build(c.config);
  EXPECT_STREQ(b.engine->opl_core_name(), c.core);
  EXPECT_EQ(b.engine->has_midi_target(), c.midi);
  EXPECT_EQ(b.mpu_present, c.midi);
  // Stops the test on a mismatch, since the loop indexes both lists by the same number.
  ASSERT_EQ(b.messages.size(), c.starts.size());
  for (size_t i = 0; i < c.starts.size(); ++i) {
    // rfind from position 0 can match only at the start, so this is a prefix test; the rest of the
    // message stays free.
    EXPECT_EQ(b.messages[i].rfind(c.starts[i], 0), 0u) << b.messages[i];
    EXPECT_EQ(b.messages[i].find('\n'), std::string::npos) << b.messages[i];
  }
  // The libraries' own complaints stay quiet; the messages say it once.
  EXPECT_EQ(b.stderr_text, "");
}

// The junk file's path holds the process id, so NotASoundFont can fix no more of its message than
// the opening quote.
INSTANTIATE_TEST_SUITE_P(
    Options, SoundDevices,
    testing::Values(
        Case{"Defaults", config("nuked", "synth"), "nuked", true, {}},
        Case{"DosboxCore", config("dosbox", "none"), "dosbox", false, {}},
        Case{"MameCore", config("mame", "none"), "mame", false, {}},
        Case{"MissingSoundFontLeavesNoMpu",
             config("nuked", "synth", "/nonexistent/gm.sf2"),
             "nuked",
             false,
             {"sound font '/nonexistent/gm.sf2' not found: no General MIDI synth"}},
        Case{"NotASoundFont", config("nuked", "synth", junk_file()), "nuked", false, {"'"}},
        Case{"PortThatCannotBeOpened",
             config("nuked", "99:99"),
             "nuked",
             false,
             {"cannot open the MIDI port '99:99' ("}},
        Case{"NoneMeansNoMpu", config("nuked", "none"), "nuked", false, {}}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(SoundDevices, TheDefaultSoundFontIsTheSystemsGeneralMidiOne) {
  const std::string font = host::sound::default_sound_font();
  if (font.empty()) GTEST_SKIP() << "no General MIDI sound font installed";
  EXPECT_EQ(font.rfind("/usr/share/sounds/sf2/", 0), 0u);
}

}  // namespace
