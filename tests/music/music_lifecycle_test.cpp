// The music's place in the intro's life: the sound devices set up before the
// timer starts the song, and silenced after it stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music_recording.h"

namespace {

using music_testing::music_machine;
using music_testing::RegisterWrite;

// Runs the whole intro and checks the order of its sound work by positions in the port log.
// service_position turns a named system call into such a position, and two of these positions
// bound the start-up or shutdown stretch. opl_writes and mpu_writes then pull one device's traffic
// out of that stretch for comparison with silence or a short list. The last test counts accesses
// over the whole log instead.
size_t service_position(const emulated::Machine& machine, const std::string& name, int occurrence) {
  // The count goes down only when the name matches, so occurrence 0 is the first call of that name
  // and 1 the second.
  for (const auto& s : machine.log().services)
    if (s.name == name && occurrence-- == 0) return s.port_log_position;
  // Not found gives the end of the log, which the callers' ASSERT_LT on the position rejects.
  return machine.log().port_log.size();
}

std::vector<RegisterWrite> opl_writes(const emulated::Machine& machine, size_t from, size_t to) {
  std::vector<RegisterWrite> out;
  uint8_t index = 0;
  for (size_t i = from; i < to; ++i) {
    const auto& a = machine.log().port_log[i];
    // The chip takes a register number at 0x388 and its value at 0x389, so the last number written
    // is kept until a value comes.
    if (a.write && a.port == 0x388) index = a.value;
    if (a.write && a.port == 0x389) out.emplace_back(index, a.value);
  }
  return out;
}

std::vector<uint8_t> mpu_writes(const emulated::Machine& machine, size_t from, size_t to, uint16_t port) {
  std::vector<uint8_t> out;
  for (size_t i = from; i < to; ++i)
    if (machine.log().port_log[i].write && machine.log().port_log[i].port == port) out.push_back(machine.log().port_log[i].value);
  return out;
}

std::vector<RegisterWrite> silence() {
  std::vector<RegisterWrite> out;
  // Registers 0x40 to 0x5F hold the operator levels, where 0x3F is the quietest setting; 0 there
  // would be the loudest.
  for (int reg = 1; reg <= 255; ++reg)
    out.emplace_back(static_cast<uint8_t>(reg), reg >= 0x40 && reg <= 0x5F ? 0x3F : 0x00);
  return out;
}

TEST(MusicLifecycle, StartUpResetsTheMpuSilencesAndVoicesTheChipBeforeTheTimer) {
  testing_support::IntroTest test({.mpu401 = true});
  test.run(3);
  emulated::Machine* const machine = &test.machine();
  const size_t timer_installed = service_position(*machine, "set vector 8", 0);
  ASSERT_LT(timer_installed, machine->log().port_log.size());

  EXPECT_EQ(mpu_writes(*machine, 0, timer_installed, 0x331), (std::vector<uint8_t>{0xFF, 0x3F}));
  // System Reset, then music_init's four programs.
  EXPECT_EQ(mpu_writes(*machine, 0, timer_installed, 0x330),
            (std::vector<uint8_t>{0xFF, 0xC0, 12, 0xC1, 117, 0xC2, 0, 0xC3, 32}));
  const auto writes = opl_writes(*machine, 0, timer_installed);
  ASSERT_GT(writes.size(), 255u + 4u);
  EXPECT_EQ(std::vector<RegisterWrite>(writes.begin(), writes.begin() + 255), silence());
  // The four writes after the silence are the key-offs that music_init's instrument loads send for
  // channels 0 to 3.
  EXPECT_EQ(std::vector<RegisterWrite>(writes.begin() + 255, writes.begin() + 259),
            (std::vector<RegisterWrite>{{0xB0, 0}, {0xB1, 0}, {0xB2, 0}, {0xB3, 0}}));
  // The first MPU-401 access comes before the first chip write.
  size_t first_mpu = 0;
  while (machine->log().port_log[first_mpu].port != 0x331) ++first_mpu;
  // This search has no bound and relies on the log holding a chip access.
  size_t first_opl = 0;
  while (machine->log().port_log[first_opl].port != 0x388) ++first_opl;
  EXPECT_LT(first_mpu, first_opl);
}

TEST(MusicLifecycle, ShutdownSilencesTheChipThenResetsTheMpuAfterTheTimerIsBack) {
  testing_support::IntroTest test({.mpu401 = true});
  test.run(30);
  emulated::Machine* const machine = &test.machine();
  // The vector is set twice in a run, first to install the timer and then to restore it, hence
  // occurrence 1.
  const size_t timer_restored = service_position(*machine, "set vector 8", 1);
  const size_t text_mode = service_position(*machine, "set mode 03", 0);
  ASSERT_LT(timer_restored, text_mode);

  EXPECT_EQ(opl_writes(*machine, timer_restored, text_mode), silence());
  EXPECT_EQ(mpu_writes(*machine, timer_restored, text_mode, 0x331), (std::vector<uint8_t>{0xFF, 0x3F}));
  // The System Reset ends the notes still sounding; none gets a Note Off.
  EXPECT_EQ(mpu_writes(*machine, timer_restored, text_mode, 0x330), (std::vector<uint8_t>{0xFF}));
  // text_mode stands for "none found yet", as it lies just past the stretch searched.
  size_t last_opl = 0, first_mpu = text_mode;
  for (size_t i = timer_restored; i < text_mode; ++i) {
    // Keeping the last chip write and the first MPU-401 access proves that the whole silence comes
    // first, not just its beginning.
    if (machine->log().port_log[i].port == 0x389) last_opl = i;
    if (machine->log().port_log[i].port == 0x331 && first_mpu == text_mode) first_mpu = i;
  }
  EXPECT_LT(last_opl, first_mpu);
}

TEST(MusicLifecycle, WithoutAnMpuTheWholeRunReadsItsStatus255Times) {
  testing_support::IntroTest test;  // no MIDI device
  test.run(200);
  emulated::Machine* const machine = &test.machine();
  size_t status_reads = 0;
  // The minimum below is 25: 2 reset bytes, 8 for four program changes and 15 for five notes of 3
  // bytes.
  size_t data_writes = 0;
  for (const auto& a : machine->log().port_log) {
    if (a.port == 0x331 && !a.write) ++status_reads;
    if (a.port == 0x330 && a.write) ++data_writes;
  }
  // The first wait uses up all 255 reads, so a single later wait that still polled would raise the
  // count.
  EXPECT_EQ(status_reads, 255u);
  // The bytes still go out, one write each: resets, programs and the notes
  // of the first 200 ticks.
  EXPECT_GT(data_writes, 2u + 8u + 5u * 3u);
}

}  // namespace
