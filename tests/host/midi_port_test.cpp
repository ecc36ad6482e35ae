// --midi list and --midi NAME: which port a name picks among the
// sequencer's ports, and the program against a virtual ALSA port where the
// machine has the sequencer (elsewhere, the one line that says it has none).
#include "host/sound/native/midi_port.h"

#include <RtMidi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "support/child_process.h"

namespace {

using host::sound::MidiPortName;

// A machine with a hardware synth, the kernel's virtual ports and a
// software synth, as ALSA names them.
const std::vector<MidiPortName> kPorts{
    {"14:0", "Midi Through:Midi Through Port-0"},
    {"20:0", "SC-88 Pro:SC-88 Pro MIDI 1"},
    {"20:1", "SC-88 Pro:SC-88 Pro MIDI 2"},
    {"24:0", "Virtual Raw MIDI 2-0:VirMIDI 2-0"},
    {"25:0", "Virtual Raw MIDI 2-1:VirMIDI 2-1"},
    {"128:0", "FLUID Synth (4242):Synth input port (4242:0)"},
};

struct Case {
  const char* target;
  std::optional<size_t> port;
  const char* message_part;  // in the message when no port is chosen
};

class ChooseMidiPort : public testing::TestWithParam<Case> {};

TEST_P(ChooseMidiPort, TakesTheAddressOrTheFirstPortOfTheOneDeviceNamed) {
  const Case& c = GetParam();
  std::string message;
  const auto chosen = host::sound::choose_midi_port(kPorts, c.target, message);
  EXPECT_EQ(chosen, c.port) << c.target;
  if (c.port) {
    EXPECT_EQ(message, "");
  } else {
    EXPECT_NE(message.find(c.message_part), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, ChooseMidiPort,
    testing::Values(Case{"128:0", 5, ""}, Case{"20:1", 2, ""}, Case{"fluid", 5, ""}, Case{"FLUID SYNTH", 5, ""},
                    Case{"sc-88", 1, ""}, Case{"pro midi 2", 2, ""}, Case{"through", 0, ""},
                    Case{"virmidi", std::nullopt, "more than one device: 24:0 Virtual Raw MIDI 2-0:VirMIDI 2-0, 25:0"},
                    Case{"midi", std::nullopt, "more than one device"},
                    Case{"Roland", std::nullopt, "no port's name contains it; there are 14:0 Midi Through"},
                    Case{"30:0", std::nullopt, "no port's name contains it"}));

TEST(ChooseMidiPort, NoPortsAtAll) {
  std::string message;
  EXPECT_EQ(host::sound::choose_midi_port({}, "fluid", message), std::nullopt);
  EXPECT_EQ(message, "the sequencer has no MIDI ports");
}

std::string temp(const std::string& name) {
  return (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))).string();
}

struct CliRun {
  int exit_code;
  std::string out, err;
};

CliRun run(const std::string& arguments) {
  const std::string out = temp("midi_port_out"), err = temp("midi_port_err");
  const int status =
      std::system((std::string(STORMHARBOUR_BINARY) + " " + arguments + " >" + out + " 2>" + err).c_str());
  CliRun r{WEXITSTATUS(status), testing_support::read_text_file(out), testing_support::read_text_file(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

bool has_sequencer() { return access("/dev/snd/seq", R_OK | W_OK) == 0; }

TEST(MidiPortCli, WithoutASequencerListAndNameAreOneLineAndTheRunGoesOn) {
  if (has_sequencer()) GTEST_SKIP() << "this machine has an ALSA sequencer";
  const CliRun list = run("--midi list");
  EXPECT_EQ(list.exit_code, 1);
  EXPECT_EQ(list.out, "");
  EXPECT_EQ(std::count(list.err.begin(), list.err.end(), '\n'), 1) << list.err;
  EXPECT_NE(list.err.find("no ALSA sequencer: /dev/snd/seq cannot be opened ("), std::string::npos) << list.err;
  EXPECT_EQ(list.err.find("MidiOutAlsa"), std::string::npos) << "the library's own words: " << list.err;
  // A headless run opens the port when it renders sound: with --wav.
  const std::string wav = temp("midi_port") + ".wav";
  const CliRun named = run("--headless --frames 20 --midi 'Some Synth' --wav " + wav);
  std::filesystem::remove(wav);
  EXPECT_EQ(named.exit_code, 0);
  EXPECT_EQ(std::count(named.err.begin(), named.err.end(), '\n'), 1) << named.err;
  EXPECT_EQ(named.err.rfind("stormharbour: cannot open the MIDI port 'Some Synth' (", 0), 0u) << named.err;
}

// A port of this test's own, as a synthesizer outside the program would
// offer one; it keeps what it receives.
class VirtualSynth {
 public:
  explicit VirtualSynth(const std::string& name) {
    in_.ignoreTypes(false, false, false);
    in_.setCallback(
        [](double, std::vector<unsigned char>* message, void* self) {
          auto* synth = static_cast<VirtualSynth*>(self);
          std::lock_guard<std::mutex> hold(synth->mutex_);
          synth->messages_.push_back(*message);
        },
        this);
    in_.openVirtualPort(name);
  }
  size_t note_ons() {
    std::lock_guard<std::mutex> hold(mutex_);
    size_t count = 0;
    for (const auto& m : messages_) count += !m.empty() && (m[0] & 0xF0) == 0x90 && m.size() == 3 && m[2] != 0;
    return count;
  }

 private:
  RtMidiIn in_{RtMidi::LINUX_ALSA, "StormHarbour test"};
  std::mutex mutex_;
  std::vector<std::vector<unsigned char>> messages_;
};

TEST(MidiPortCli, AVirtualPortIsListedAndPlayedByAWordOfItsName) {
  if (!has_sequencer()) GTEST_SKIP() << "no ALSA sequencer here (/dev/snd/seq)";
  VirtualSynth synth("Harbour Test Synth");
  const CliRun list = run("--midi list");
  EXPECT_EQ(list.exit_code, 0);
  EXPECT_NE(list.out.find("StormHarbour test:Harbour Test Synth"), std::string::npos) << list.out;
  // Every line: an address, two spaces or more, a name.
  size_t lines = 0;
  for (size_t at = 0; at < list.out.size(); at = list.out.find('\n', at) + 1) {
    const std::string line = list.out.substr(at, list.out.find('\n', at) - at);
    EXPECT_NE(line.find(':'), std::string::npos) << line;
    EXPECT_NE(line.find("  "), std::string::npos) << line;
    ++lines;
  }
  EXPECT_GE(lines, 1u);

  // Three seconds of the song, rendered for a WAV: its first notes reach
  // the port.
  const std::string wav = temp("midi_port") + ".wav";
  const CliRun played = run("--headless --seconds 3 --midi 'harbour test' --wav " + wav);
  EXPECT_EQ(played.exit_code, 0);
  EXPECT_EQ(played.err, "");
  for (int i = 0; i < 50 && synth.note_ons() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GT(synth.note_ons(), 0u);

  const CliRun missing = run("--headless --frames 20 --midi 'no such synth here' --wav " + wav);
  std::filesystem::remove(wav);
  EXPECT_EQ(missing.exit_code, 0);
  EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
  EXPECT_NE(missing.err.find("no port's name contains it"), std::string::npos) << missing.err;
}

}  // namespace
