// The Standard MIDI File of what the MPU-401 received, read back by a small
// parser here and by FluidSynth's own file player.
#include "host/capture/midi_file_writer.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/sound_files.h"

namespace {

constexpr uint32_t kTick = 23863;

using Bytes = std::vector<uint8_t>;
using Event = testing_support::SmfEvent;
using testing_support::Smf;

Smf parse(const Bytes& bytes) { return testing_support::parse_smf(bytes); }

// What an MPU-401 gets from a start-up and a few ticks, with the bytes of
// tick k arriving a little after the tick's own time, as a handler sends them.
Bytes sample_capture(uint64_t end_time) {
  std::vector<host::capture::ReceivedByte> received;
  auto at = [&](uint64_t tick, std::initializer_list<uint8_t> bytes) {
    for (uint8_t byte : bytes) received.push_back({tick * kTick + 40, byte});
  };
  at(0, {0xFF});                                  // System Reset of the interface's start-up
  at(0, {0xC0, 0x0C, 0xC1, 0x75});                // Program Changes
  at(1, {0x90, 0x3C, 0x7F});                      // first note: no Note Off before it
  at(3, {0x80, 0x3C, 0x7F, 0x90, 0x3C, 0x7F});   // the same note again
  at(5, {0x91, 0x28, 0xF8, 0x7F, 0x2B, 0x7F});   // running status, a clock byte inside
  at(9795, {0x90, 0x3E, 0x00});                   // velocity 0: a Note Off
  at(9800, {0xFF});                               // the exit's System Reset
  return host::capture::midi_file(kTick, received, end_time);
}

TEST(MidiFileWriter, HeaderTempoAndEventsInTimerTicks) {
  const Smf smf = parse(sample_capture(9810 * kTick));
  EXPECT_EQ(smf.format, 0);
  EXPECT_EQ(smf.tracks, 1);
  EXPECT_EQ(smf.division, 50);
  // 50 file ticks a quarter at 999,973 us: one file tick is 19,999.46 us,
  // the timer's 23,863 / 1,193,182 s.
  const std::vector<Event> expected = {
      {0, {0xFF, 0x51, 0x0F, 0x42, 0x25}},
      {0, {0xFF, 0x03, 'S', 't', 'o', 'r', 'm', 'H', 'a', 'r', 'b', 'o', 'u', 'r', ' ', 'B', 'B', 'S', ' ', 'i', 'n',
           't', 'r', 'o'}},
      {0, {0xC0, 0x0C}},
      {0, {0xC1, 0x75}},
      {1, {0x90, 0x3C, 0x7F}},
      {3, {0x80, 0x3C, 0x7F}},
      {3, {0x90, 0x3C, 0x7F}},
      {5, {0x91, 0x28, 0x7F}},
      {5, {0x91, 0x2B, 0x7F}},
      {9795, {0x90, 0x3E, 0x00}},
      // The reset silences what still sounds, channel by channel, note by note.
      {9800, {0x80, 0x3C, 0x40}},
      {9800, {0x81, 0x28, 0x40}},
      {9800, {0x81, 0x2B, 0x40}},
      {9810, {0xFF, 0x2F}},
  };
  EXPECT_EQ(smf.events, expected);
  host::capture::MemorySink sink;
  EXPECT_EQ(host::capture::MidiFileWriter(sink, kTick).tempo(), 999973u);
}

TEST(MidiFileWriter, TheTrackEndsNoEarlierThanItsLastEvent) {
  const Smf smf = parse(sample_capture(0));
  ASSERT_FALSE(smf.events.empty());
  EXPECT_EQ(smf.events.back(), (Event{9800, {0xFF, 0x2F}}));
}

TEST(MidiFileWriter, SystemExclusiveIsKeptWhole) {
  std::vector<host::capture::ReceivedByte> received;
  for (const uint8_t byte : std::vector<uint8_t>{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}) received.push_back({2 * kTick, byte});
  const Smf smf = parse(host::capture::midi_file(kTick, received, 2 * kTick));
  ASSERT_EQ(smf.events.size(), 4u);
  EXPECT_EQ(smf.events[2], (Event{2, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}));
}

int count_events(void* data, fluid_midi_event_t* event) {
  auto& counts = *static_cast<std::vector<int>*>(data);
  const int type = fluid_midi_event_get_type(event);
  if (type == 0x90 && fluid_midi_event_get_velocity(event) > 0) ++counts[0];
  if (type == 0x80 || (type == 0x90 && fluid_midi_event_get_velocity(event) == 0)) ++counts[1];
  if (type == 0xC0) ++counts[2];
  return FLUID_OK;
}

// FluidSynth's file player reads the file to its end and plays every event.
TEST(MidiFileWriter, FluidSynthPlaysTheFile) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("capture_" + std::to_string(getpid()) + ".mid")).string();
  std::vector<host::capture::ReceivedByte> received;
  const uint8_t stream[] = {0xFF, 0xC0, 0x0C, 0x90, 0x3C, 0x7F, 0x80, 0x3C, 0x7F, 0x90, 0x40, 0x7F, 0xFF};
  for (size_t i = 0; i < sizeof stream; ++i) received.push_back({(i < 3 ? 0 : i < 6 ? 2 : i < 12 ? 4 : 6) * kTick, stream[i]});
  const auto file = host::capture::midi_file(kTick, received, 8 * kTick);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_synth_t* synth = new_fluid_synth(settings);
  fluid_player_t* player = new_fluid_player(synth);
  std::vector<int> counts(3);
  fluid_player_set_playback_callback(player, count_events, &counts);
  ASSERT_EQ(fluid_player_add(player, path.c_str()), FLUID_OK);
  ASSERT_EQ(fluid_player_play(player), FLUID_OK);
  std::vector<float> left(4410), right(4410);
  for (int i = 0; i < 100 && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING; ++i)
    fluid_synth_write_float(synth, 4410, left.data(), 0, 1, right.data(), 0, 1);
  EXPECT_EQ(fluid_player_get_status(player), FLUID_PLAYER_DONE);
  EXPECT_EQ(fluid_player_get_total_ticks(player), 8);
  EXPECT_EQ(counts, (std::vector<int>{2, 2, 1}));
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  std::filesystem::remove(path);
}

}  // namespace
