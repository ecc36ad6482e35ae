// The intro's own music through the headless program: the mixed sound with
// both voices, the two captures, the one-line messages, and a WAV that a
// killed run leaves readable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "host/sound/native/midi_synth.h"
#include "support/child_process.h"
#include "support/sound_files.h"

namespace {

using testing_support::read_file;

struct CliResult {
  int exit_code;
  std::string err;
};

std::string temp(const std::string& name) {
  return (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))).string();
}

CliResult run(const std::string& arguments) {
  const std::string err = temp("sound_cli_err");
  const std::string command = std::string(STORMHARBOUR_BINARY) + " --headless " + arguments + " >/dev/null 2>" + err;
  const int status = std::system(command.c_str());
  CliResult r{WEXITSTATUS(status), testing_support::read_text_file(err)};
  std::filesystem::remove(err);
  return r;
}

double rms(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (const int16_t s : samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(samples.size())) / 32768;
}

TEST(SoundCli, TwelveSecondsOfTheSongInAllThreeFiles) {
  if (host::sound::default_sound_font().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
  const std::string wav = temp("song") + ".wav", mid = temp("song") + ".mid", dro = temp("song") + ".dro";
  const std::string fm_only = temp("song_fm") + ".wav";
  const CliResult r = run("--seconds 12 --wav " + wav + " --midi-capture " + mid + " --opl-capture " + dro);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(run("--seconds 12 --midi none --wav " + fm_only).exit_code, 0);

  // The mix against the same run without an MPU-401: the OPL2's part is
  // the same to the sample, so the difference is the General MIDI voices.
  const auto mix = testing_support::parse_wav(read_file(wav));
  const auto fm = testing_support::parse_wav(read_file(fm_only));
  ASSERT_EQ(mix.samples.size(), fm.samples.size());
  EXPECT_NEAR(static_cast<double>(mix.samples.size()) / 2 / 44100, 12.0, 0.05);
  std::vector<int16_t> gm(mix.samples.size());
  int peak = 0;
  for (size_t i = 0; i < gm.size(); ++i) {
    gm[i] = static_cast<int16_t>(mix.samples[i] - fm.samples[i]);
    peak = std::max(peak, std::abs(int{mix.samples[i]}));
  }
  std::printf("RMS: FM %.4f, General MIDI %.4f, mix %.4f; mix peak %d\n", rms(fm.samples), rms(gm), rms(mix.samples),
              peak);
  EXPECT_GT(rms(fm.samples), 0.02);
  EXPECT_GT(rms(gm), 0.02);
  EXPECT_LT(peak, 32767);

  // The start-up's programs 12, 117, 0, 32 at tick 0, then Note Ons at
  // velocity 127, each of them ended by the time the track ends.
  const auto smf = testing_support::parse_smf(read_file(mid));
  EXPECT_EQ(smf.format, 0);
  EXPECT_EQ(smf.division, 50);
  EXPECT_EQ(smf.events[0], (testing_support::SmfEvent{0, {0xFF, 0x51, 0x0F, 0x42, 0x25}}));
  std::vector<testing_support::SmfEvent> programs;
  int on = 0, off = 0;
  for (const auto& e : smf.events) {
    const uint8_t kind = e.bytes[0] & 0xF0;
    if (kind == 0xC0 && programs.size() < 4) programs.push_back(e);
    if (kind == 0x90) {
      EXPECT_EQ(e.bytes[2], 0x7F);
      EXPECT_GE(e.tick, 1u);
      ++on;
    }
    off += kind == 0x80;
  }
  EXPECT_EQ(programs, (std::vector<testing_support::SmfEvent>{
                          {0, {0xC0, 12}}, {0, {0xC1, 117}}, {0, {0xC2, 0}}, {0, {0xC3, 32}}}));
  EXPECT_GT(on, 20);
  EXPECT_EQ(on, off);
  EXPECT_NEAR(static_cast<double>(smf.events.back().tick), 600, 2);

  // The start-up silence: every register the chip has, 0x3F in the 0x40
  // group and 0 elsewhere, before the first delay.
  const auto capture = testing_support::parse_dro(read_file(dro));
  ASSERT_GE(capture.writes.size(), 123u);
  for (size_t i = 0; i < 123; ++i) {
    const auto& w = capture.writes[i];
    EXPECT_EQ(w.ms, 0u);
    EXPECT_EQ(w.value, w.reg >= 0x40 && w.reg <= 0x5F ? 0x3F : 0) << std::hex << int{w.reg};
  }
  EXPECT_NEAR(capture.length_ms, 12000, 50);
  EXPECT_NEAR(static_cast<double>(capture.total_delay_ms), 12000, 50);

  for (const auto& path : {wav, mid, dro, fm_only}) std::filesystem::remove(path);
}

TEST(SoundCli, WhatCannotBeHadIsOneLineEachAndTheRunGoesOn) {
  const std::string wav = temp("fallback") + ".wav", mid = temp("fallback") + ".mid";
  const CliResult r = run("--frames 100 --soundfont /nonexistent/gm.sf2 --wav " + wav + " --midi-capture " + mid);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "stormharbour: sound font '/nonexistent/gm.sf2' not found: no General MIDI synth\n");
  const auto mix = testing_support::parse_wav(read_file(wav));
  EXPECT_GT(rms(mix.samples), 0.01);
  // The capture is a MIDI target of its own: the MPU-401 is there and the
  // notes reach the file.
  int notes = 0;
  for (const auto& e : testing_support::parse_smf(read_file(mid)).events) notes += (e.bytes[0] & 0xF0) == 0x90;
  EXPECT_GT(notes, 0);
  for (const auto& path : {wav, mid}) std::filesystem::remove(path);
}

// What a killed run leaves is the temporary beside the WAV it would have
// become, readable up to its last whole second.
TEST(SoundCli, AKilledRunLeavesAReadableWav) {
  const std::filesystem::path folder = temp("killed");
  std::filesystem::create_directories(folder);
  const std::string wav = (folder / "k.wav").string();
  auto child = testing_support::ChildProcess::start(
      {STORMHARBOUR_BINARY, "--headless", "--seconds", "600", "--wav", wav}, {}, "/dev/null", "/dev/null");
  auto written = [&folder] {
    std::string name;
    std::error_code gone;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.file_size(gone) >= 1000000 && !gone) name = entry.path().string();
    return name;
  };
  // Until a few seconds of sound are in the file.
  for (int i = 0; i < 200 && written().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  child.kill_now();
  child.wait_for(std::chrono::seconds(5));
  EXPECT_FALSE(std::filesystem::exists(wav));
  const std::string left_file = written();
  ASSERT_FALSE(left_file.empty());
  const auto left = testing_support::parse_wav(read_file(left_file));
  EXPECT_EQ(left.rate, 44100u);
  EXPECT_GE(left.samples.size(), 2u * 44100);
  EXPECT_GT(rms(left.samples), 0.01);
  std::filesystem::remove_all(folder);
}

}  // namespace
