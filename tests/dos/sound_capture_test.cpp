// What the OPL2 and the MPU-401 receive, on two machines: DOSBox's raw
// captures of the DOS test build that stops after frame N (started and
// stopped through its key mapper on a virtual display), and the native
// program's --opl-capture and --midi-capture of N frames. Tick by tick the
// OPL2's register state and the MIDI messages must be the same.
//
// DOSBox's OPL capture keeps only writes that change a register, begins
// with the chip's state, and starts its clock at the first write; so the
// OPL2 is compared as the state after each tick. The first tick can fall
// within a few milliseconds of the start-up's writes, and where the grid
// starts is then a matter of rounding: the two are aligned to within one
// tick, and every tick after the first two must then agree.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <sstream>

#include "dos/capture_files.h"
#include "dos/dosbox_session.h"

namespace {

using namespace dos_testing;

using OplState = std::array<uint8_t, 256>;

// The first chip's registers after each tick, from tick 0 (the start-up) to
// the last write's tick.
std::vector<OplState> states_per_tick(const std::vector<OplWrite>& writes) {
  std::vector<double> times;
  for (const auto& w : writes) times.push_back(w.ms);
  const std::vector<long> ticks = tick_numbers(times);
  std::vector<OplState> states;
  OplState state{};
  for (size_t i = 0; i < writes.size(); ++i) {
    while (static_cast<long>(states.size()) < ticks[i]) states.push_back(state);
    if (writes[i].reg < 0x100) state[writes[i].reg] = writes[i].value;
  }
  states.push_back(state);
  return states;
}

using MidiTicks = std::map<long, std::vector<std::vector<uint8_t>>>;

MidiTicks messages_per_tick(const std::vector<MidiEvent>& events) {
  std::vector<double> times;
  for (const auto& e : events) times.push_back(e.ms);
  const std::vector<long> ticks = tick_numbers(times);
  MidiTicks out;
  for (size_t i = 0; i < events.size(); ++i) out[ticks[i]].push_back(events[i].bytes);
  return out;
}

std::string hex(const std::vector<std::vector<uint8_t>>& messages) {
  std::ostringstream text;
  text << std::hex;
  for (const auto& m : messages) {
    text << "[";
    for (uint8_t b : m) text << " " << int(b);
    text << " ]";
  }
  return text.str();
}

// The offset of `dos` against `native` (-1, 0 or 1) under which the most
// ticks from 2 to `last` agree, and how many do not.
template <typename Same>
std::pair<long, long> best_alignment(long last, Same same) {
  long best_offset = 0;
  long best_misses = last + 1;
  for (long offset = -1; offset <= 1; ++offset) {
    long misses = 0;
    for (long k = 2; k <= last; ++k) misses += same(k, k + offset) ? 0 : 1;
    if (misses < best_misses) best_offset = offset, best_misses = misses;
  }
  return {best_offset, best_misses};
}

class SoundCapture : public testing::TestWithParam<int> {};

TEST_P(SoundCapture, OplRegistersAndMidiMessagesMatchTheNativeCapturesTickByTick) {
  const int frames = GetParam();
  const std::string program = "DUMP" + std::to_string(frames);
  if (const auto why = missing_for({program}); !why.empty()) GTEST_SKIP() << why;
  if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0)
    GTEST_SKIP() << "Xvfb or xdotool is not installed";

  DosboxRun run;
  run.folder = std::filesystem::temp_directory_path() / ("stormharbour_capture_" + std::to_string(getpid()));
  const std::string log = run.folder.string() + ".log";
  const int status = std::system((std::string(SOURCE_DIR) + "/tools/dos/dosbox_capture.sh " + run.folder.string() +
                                  " " + dos_program(program) + " >" + log + " 2>&1")
                                     .c_str());
  ASSERT_EQ(status, 0) << slurp(log);
  std::filesystem::remove(log);
  EXPECT_EQ(run.exit_code(1), 0);

  const auto native_opl = run.folder / "NATIVE.DRO";
  const auto native_midi = run.folder / "NATIVE.MID";
  const std::string command = std::string(STORMHARBOUR_BINARY) + " --headless --frames " + std::to_string(frames) +
                              " --opl-capture " + native_opl.string() + " --midi-capture " + native_midi.string() +
                              " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::string error;
  const auto dos_writes = read_dro(run.file("OPL.DRO"), error);
  ASSERT_EQ(error, "") << "DOSBox's OPL capture";
  const auto native_writes = read_dro(slurp(native_opl), error);
  ASSERT_EQ(error, "") << "the native OPL capture";
  const auto dos_events = read_midi_file(run.file("MIDI.MID"), error);
  ASSERT_EQ(error, "") << "DOSBox's MIDI capture";
  auto native_events = read_midi_file(slurp(native_midi), error);
  ASSERT_EQ(error, "") << "the native MIDI capture";
  // The native file turns the System Reset of the shut-down into Note Offs
  // of velocity 64 (the intro's own have 127); DOSBox keeps no System Reset.
  std::erase_if(native_events, [](const MidiEvent& e) {
    return (e.bytes[0] & 0xF0) == 0x80 && e.bytes.size() == 3 && e.bytes[2] == 64;
  });

  const auto dos_states = states_per_tick(dos_writes);
  const auto native_states = states_per_tick(native_writes);
  // The last ticks hold the shut-down, whose place in its tick differs.
  const long opl_last = static_cast<long>(std::min(dos_states.size(), native_states.size())) - 3;
  ASSERT_GT(opl_last, frames / 2) << "the captures cover too few ticks";
  const auto [opl_offset, opl_misses] = best_alignment(opl_last, [&](long k, long d) {
    return d < static_cast<long>(dos_states.size()) && native_states[static_cast<size_t>(k)] == dos_states[static_cast<size_t>(d)];
  });
  EXPECT_EQ(opl_misses, 0) << "OPL2 states differ in " << opl_misses << " of " << opl_last - 1
                           << " ticks at the best alignment (" << opl_offset << ")";
  // Both end in the same state, with every channel keyed off.
  EXPECT_TRUE(dos_states.back() == native_states.back());
  for (uint8_t channel = 0; channel < 9; ++channel) EXPECT_EQ(dos_states.back()[0xB0 + channel] & 0x20, 0) << int(channel);
  // The song changes the registers often enough for the comparison to mean
  // something.
  long changes = 0;
  for (long k = 3; k <= opl_last; ++k) changes += native_states[static_cast<size_t>(k)] != native_states[static_cast<size_t>(k - 1)];
  EXPECT_GT(changes, opl_last / 50);

  const auto dos_midi = messages_per_tick(dos_events);
  const auto native_midi_ticks = messages_per_tick(native_events);
  ASSERT_FALSE(native_midi_ticks.empty());
  const long midi_last = std::min(dos_midi.rbegin()->first, native_midi_ticks.rbegin()->first) - 2;
  auto messages = [](const MidiTicks& m, long k) {
    const auto it = m.find(k);
    return it == m.end() ? std::vector<std::vector<uint8_t>>{} : it->second;
  };
  const auto [midi_offset, midi_misses] =
      best_alignment(midi_last, [&](long k, long d) { return messages(native_midi_ticks, k) == messages(dos_midi, d); });
  EXPECT_EQ(midi_misses, 0) << "MIDI messages differ in " << midi_misses << " of " << midi_last - 1
                            << " ticks at the best alignment (" << midi_offset << ")";
  for (long k = 2; k <= midi_last && midi_misses > 0; ++k)
    if (messages(native_midi_ticks, k) != messages(dos_midi, k + midi_offset)) {
      ADD_FAILURE() << "first at tick " << k << ": native " << hex(messages(native_midi_ticks, k)) << ", DOSBox "
                    << hex(messages(dos_midi, k + midi_offset));
      break;
    }
  // The start-up's Program Changes open both.
  ASSERT_FALSE(dos_events.empty());
  EXPECT_EQ(dos_events.front().bytes, native_events.front().bytes);
}

INSTANTIATE_TEST_SUITE_P(Frames, SoundCapture, testing::Values(3000),
                         [](const testing::TestParamInfo<int>& case_info) { return "Frame" + std::to_string(case_info.param); });

}  // namespace
