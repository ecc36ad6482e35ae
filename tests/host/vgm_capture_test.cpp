// --vgm-capture of a 400 s run beside the DRO and MIDI captures of the same
// run: the same writes tick by tick, each at its tick's exact sample, the
// song's second period as the loop, and the file played by libadplug's own
// VGM player.
#include <adplug/adplug.h>
#include <adplug/opl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>

#include "intro_facts.h"
#include "frame/frame_clock.h"
#include "host/capture/dro_writer.h"
#include "pc/emulated/timer.h"
#include "support/sound_files.h"
#include "support/vgm_file.h"

namespace {

using testing_support::read_file;

constexpr uint64_t kPeriod = intro_facts::kSongPeriodTicks;
constexpr uint64_t kTick = kFrameClockDivisor;
constexpr long kSeconds = 400;

// A headless run's timer is set at machine time 0: tick k falls at k periods.
uint64_t sample_of_tick(uint64_t k) { return k * kTick * 44100 / emulated::kPitHz; }
uint64_t ms_of_tick(uint64_t k) { return (k * kTick * 1000 + emulated::kPitHz / 2) / emulated::kPitHz; }

struct Captures {
  testing_support::Vgm vgm;
  testing_support::Dro dro;
  testing_support::Smf smf;
  std::string vgm_path;
};

const Captures& run_400_seconds() {
  static const Captures run = [] {
    const auto base = std::filesystem::temp_directory_path() / ("vgm_capture_" + std::to_string(getpid()));
    const std::string vgm = base.string() + ".vgm", dro = base.string() + ".dro", mid = base.string() + ".mid";
    const std::string command = std::string(STORMHARBOUR_BINARY) + " --headless --seconds " +
                                std::to_string(kSeconds) + " --vgm-capture " + vgm + " --opl-capture " + dro +
                                " --midi-capture " + mid + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("the run failed: " + command);
    Captures r{testing_support::parse_vgm(read_file(vgm)), testing_support::parse_dro(read_file(dro)),
          testing_support::parse_smf(read_file(mid)), vgm};
    std::filesystem::remove(dro);
    std::filesystem::remove(mid);
    return r;
  }();
  return run;
}

struct Cleanup : testing::Environment {
  void TearDown() override {
    const auto base = std::filesystem::temp_directory_path() / ("vgm_capture_" + std::to_string(getpid()));
    std::filesystem::remove(base.string() + ".vgm");
  }
};
const auto* const cleanup = testing::AddGlobalTestEnvironment(new Cleanup);

using TickWrites = std::map<uint64_t, std::vector<std::pair<uint8_t, uint8_t>>>;

// The VGM's writes grouped by tick; every one must sit exactly on its tick's
// sample (tick 0: the start-up, at sample 0). Only registers a DRO keeps.
TickWrites vgm_by_tick(const testing_support::Vgm& vgm, size_t first, size_t last, uint64_t tick_offset) {
  TickWrites ticks;
  uint64_t k = 0;
  for (size_t i = first; i < last; ++i) {
    const auto& w = vgm.writes[i];
    while (sample_of_tick(k + 1) <= w.sample) ++k;
    EXPECT_EQ(w.sample, k == 0 ? 0 : sample_of_tick(k)) << "write " << i;
    if (host::capture::is_opl2_register(w.reg)) ticks[k + tick_offset].emplace_back(w.reg, w.value);
  }
  return ticks;
}

TickWrites dro_by_tick(const testing_support::Dro& dro, uint64_t from, uint64_t to) {
  TickWrites ticks;
  uint64_t k = 0;
  for (const auto& w : dro.writes) {
    while (ms_of_tick(k + 1) <= w.ms) ++k;
    EXPECT_EQ(w.ms, ms_of_tick(k));
    if (k >= from && k < to) ticks[k].emplace_back(w.reg, w.value);
  }
  return ticks;
}

TEST(VgmCapture, HeaderAndTagSayWhatThePlayerNeeds) {
  const auto& vgm = run_400_seconds().vgm;
  EXPECT_GE(vgm.version, 0x151u);
  EXPECT_EQ(vgm.ym3812_clock, 3579545u);
  ASSERT_EQ(vgm.tag.size(), 11u);
  EXPECT_EQ(vgm.tag[0], "StormHarbour BBS intro");
  EXPECT_EQ(vgm.tag[4], "IBM PC");
  EXPECT_EQ(vgm.tag[6], "StormHarbour");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_EQ(vgm.tag[8], std::to_string(1900 + local.tm_year));
}

TEST(VgmCapture, TheSecondPeriodIsTheLoopAndTheFileEndsWithIt) {
  const auto& vgm = run_400_seconds().vgm;
  ASSERT_TRUE(vgm.loops);
  // The first tick is tick 1: period two starts at tick 1 + 9795.
  EXPECT_EQ(vgm.loop_sample, sample_of_tick(kPeriod + 1));
  EXPECT_EQ(vgm.wait_total, sample_of_tick(2 * kPeriod + 1));
  EXPECT_EQ(vgm.loop_samples, sample_of_tick(2 * kPeriod + 1) - sample_of_tick(kPeriod + 1));
  ASSERT_LT(vgm.loop_write, vgm.writes.size());
  EXPECT_EQ(vgm.writes[vgm.loop_write].sample, vgm.loop_sample);
  EXPECT_LT(vgm.writes[vgm.loop_write - 1].sample, vgm.loop_sample);
}

TEST(VgmCapture, EveryWriteOfTheDroAtItsTickAndTheAddressesItCannotKeep) {
  const Captures& run = run_400_seconds();
  const uint64_t end = 2 * kPeriod + 1;
  const TickWrites vgm = vgm_by_tick(run.vgm, 0, run.vgm.writes.size(), 0);
  EXPECT_EQ(vgm, dro_by_tick(run.dro, 0, end));
  EXPECT_GT(vgm.size(), 1000u);
  // The start-up's reset writes every address; the DRO drops those where
  // the chip has no register, the VGM keeps them, at sample 0.
  size_t others = 0;
  for (const auto& w : run.vgm.writes)
    if (!host::capture::is_opl2_register(w.reg)) {
      ++others;
      EXPECT_EQ(w.sample, 0u);
    }
  EXPECT_GT(others, 100u);
}

TEST(VgmCapture, TheLoopRepeatsAsTheIntroGoesOnIntoItsThirdPeriod) {
  const Captures& run = run_400_seconds();
  // The file's loop, played again from tick 1 + 2 * 9795 on, against what
  // the intro really wrote there until the run's last tick, in which the
  // shut-down silences the chip.
  const uint64_t last = kSeconds * 50 - 1;
  const TickWrites replay = vgm_by_tick(run.vgm, 0, run.vgm.writes.size(), kPeriod);
  TickWrites third;
  for (const auto& [k, writes] : replay)
    if (k >= 2 * kPeriod + 1 && k < last) third[k] = writes;
  const TickWrites intro = dro_by_tick(run.dro, 2 * kPeriod + 1, last);
  ASSERT_GT(intro.size(), 10u);
  EXPECT_EQ(third, intro);
}

TEST(VgmCapture, EveryMidiNoteOnHasItsKeyOnInTheSameTick) {
  const Captures& run = run_400_seconds();
  // The song plays every note on both devices: a Note On and an OPL key-on
  // (Key-On bit of a B0-B8 register) in the same tick.
  std::map<uint64_t, int> midi_notes, key_ons;
  for (const auto& e : run.smf.events)
    if ((e.bytes[0] & 0xF0) == 0x90 && e.bytes[2] != 0 && e.tick <= 2 * kPeriod) ++midi_notes[e.tick];
  for (const auto& [k, writes] : vgm_by_tick(run.vgm, 0, run.vgm.writes.size(), 0))
    for (const auto& [reg, value] : writes)
      if (reg >= 0xB0 && reg <= 0xB8 && (value & 0x20)) ++key_ons[k];
  EXPECT_GT(midi_notes.size(), 1000u);
  EXPECT_EQ(key_ons, midi_notes);
}

// Records what a player writes to the chip, and when, in samples.
class RecordingOpl : public Copl {
 public:
  RecordingOpl() { currType = TYPE_OPL2; }
  void write(int reg, int val) override {
    writes.push_back({static_cast<uint64_t>(samples), static_cast<uint8_t>(reg), static_cast<uint8_t>(val)});
  }
  void init() override {}
  std::vector<testing_support::VgmWrite> writes;
  double samples = 0;
};

TEST(VgmCapture, LibadplugsVgmPlayerPlaysItAndGoesOnAtTheLoop) {
  const Captures& run = run_400_seconds();
  RecordingOpl opl;
  std::unique_ptr<CPlayer> player(CAdPlug::factory(run.vgm_path, &opl));
  ASSERT_TRUE(player) << "libadplug took no player for the file";
  EXPECT_NE(player->gettype().find("Video Game Music"), std::string::npos) << player->gettype();
  EXPECT_EQ(player->gettitle(), "StormHarbour BBS intro");
  EXPECT_EQ(player->getauthor(), "StormHarbour");
  player->rewind();
  // Its first pass through the file, then one more through the loop.
  const auto& file = run.vgm.writes;
  const double end = static_cast<double>(run.vgm.wait_total + run.vgm.loop_samples);
  bool ended = false;
  while (opl.samples < end) {
    ended = !player->update() || ended;
    opl.samples += std::round(44100.0 / player->getrefresh());  // its wait, in samples
  }
  EXPECT_TRUE(ended);
  for (size_t i = 0; i < std::min(opl.writes.size(), file.size()); ++i)
    if (!(opl.writes[i] == file[i])) {
      ADD_FAILURE() << "write " << i << ": player " << opl.writes[i].sample << " " << int(opl.writes[i].reg) << " "
                    << int(opl.writes[i].value) << ", file " << file[i].sample << " " << int(file[i].reg) << " "
                    << int(file[i].value);
      break;
    }
  ASSERT_GE(opl.writes.size(), file.size());
  const std::vector<testing_support::VgmWrite> first(opl.writes.begin(), opl.writes.begin() + file.size());
  EXPECT_EQ(first, file);
  std::vector<testing_support::VgmWrite> again(opl.writes.begin() + file.size(), opl.writes.end());
  std::vector<testing_support::VgmWrite> loop(file.begin() + run.vgm.loop_write, file.end());
  ASSERT_EQ(again.size(), loop.size());
  for (auto& w : loop) w.sample += run.vgm.loop_samples;
  EXPECT_EQ(again, loop);
}

}  // namespace

namespace {

TEST(VgmCapture, ARunThatEndsInsideTheSecondPeriodHasNoLoop) {
  const auto path = std::filesystem::temp_directory_path() / ("vgm_short_" + std::to_string(getpid()) + ".vgm");
  const std::string command =
      std::string(STORMHARBOUR_BINARY) + " --headless --seconds 300 --vgm-capture " + path.string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const auto vgm = testing_support::parse_vgm(testing_support::read_file(path));
  std::filesystem::remove(path);
  EXPECT_FALSE(vgm.loops);
  // The file reaches the run's end: frame 15000 ends at tick 14999.
  EXPECT_EQ(vgm.wait_total, sample_of_tick(300 * 50 - 1));
}

}  // namespace
