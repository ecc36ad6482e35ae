// The timer interrupt's install and restore, and the system clock's repair.
#include <gtest/gtest.h>

#include "frame/frame_clock.h"
#include "frame/system_clock.h"
#include "support/intro_run.h"

namespace {

using testing_support::quiet_machine;
using testing_support::run_routine;

// Runs the intro on the emulated PC and judges its timer and clock code by what the machine
// logged. Services and port accesses have separate logs, joined by the port log position each
// service entry carries: service_index() finds a service, and writes_to() lists, in log order, the
// writes to chosen ports over a range starting there. The clock cases run clock_restore by itself,
// on a machine whose wall clock stands still, and check the requests it makes.
std::vector<std::pair<uint16_t, uint8_t>> writes_to(const emulated::Machine& machine, size_t from, size_t to,
                                                    std::initializer_list<uint16_t> ports) {
  std::vector<std::pair<uint16_t, uint8_t>> out;
  for (size_t i = from; i < to; ++i) {
    const auto& a = machine.log().port_log[i];
    if (!a.write) continue;
    for (uint16_t p : ports)
      if (a.port == p) out.push_back({a.port, a.value});
  }
  return out;
}

// Returns the log's size when no service from `from` on has that name, so a caller must check the
// result before indexing with it.
size_t service_index(const emulated::Machine& machine, const std::string& name, size_t from = 0) {
  for (size_t i = from; i < machine.log().services.size(); ++i)
    if (machine.log().services[i].name == name) return i;
  return machine.log().services.size();
}

TEST(FrameClock, InstallSavesTheVectorThenSetsFiftyHertz) {
  testing_support::IntroTest test;
  emulated::Machine* const machine = &test.machine();
  std::vector<uint32_t> periods;
  // The period is sampled while the intro runs, because by the time run() returns the BIOS rate is
  // back.
  test.run(3, [&](long) { periods.push_back(machine->pit.period()); });
  EXPECT_EQ(SavedTimerVector, emulated::kBiosTimerVector);
  // 1193182 Hz / 50 = 23863.64, cut to 23863: slightly over 50 ticks a second.
  EXPECT_EQ(periods.front(), 23863u);

  const size_t get = service_index(*machine, "get vector 8");
  const size_t set = service_index(*machine, "set vector 8");
  ASSERT_LT(get, set);
  // The next service's position closes the window, which keeps the later writes that restore the
  // rate out of the comparison.
  const size_t install_end = machine->log().services[set + 1].port_log_position;
  const auto install = writes_to(*machine, machine->log().services[set].port_log_position, install_end, {0x40, 0x43});
  // Control byte 0x36 announces a low byte and then a high byte for channel 0: 0x37 and 0x5D make
  // 0x5D37 = 23863.
  const std::vector<std::pair<uint16_t, uint8_t>> expected_install = {{0x43, 0x36}, {0x40, 0x37}, {0x40, 0x5D}};
  EXPECT_EQ(install, expected_install);
}

TEST(FrameClock, RestorePutsTheVectorBackBeforeTheRate) {
  testing_support::IntroTest test;
  test.run(3);
  emulated::Machine* const machine = &test.machine();
  EXPECT_EQ(machine->vector(8), emulated::kBiosTimerVector);
  EXPECT_EQ(machine->pit.period(), 65536u);
  const size_t first_set = service_index(*machine, "set vector 8");
  // The first set is the install; searching on from the entry after it finds the restore.
  const size_t restore = service_index(*machine, "set vector 8", first_set + 1);
  ASSERT_LT(restore, machine->log().services.size());
  const size_t from = machine->log().services[restore].port_log_position;
  const auto rate = writes_to(*machine, from, machine->log().port_log.size(), {0x40, 0x43});
  // The timer chip takes a count of 0 as 65536, the BIOS rate of about 18.2 ticks a second.
  const std::vector<std::pair<uint16_t, uint8_t>> expected = {{0x43, 0x36}, {0x40, 0x00}, {0x40, 0x00}};
  EXPECT_EQ(rate, expected);
  // Once the BIOS has its vector back, the standard ticks reach it again.
  const uint32_t before = machine->bios_time_of_day_ticks();
  // Three whole periods at the restored rate hold exactly three ticks, wherever in a period the
  // run ended.
  machine->advance_to(machine->now() + 3 * 65536);
  EXPECT_EQ(machine->bios_time_of_day_ticks(), before + 3);
}

TEST(FrameClock, EveryTickIsAcknowledgedAndCounted) {
  testing_support::IntroTest test;
  emulated::Machine* const machine = &test.machine();
  uint64_t eoi_at_install = 0;
  uint64_t ticks_at_install = 0;
  test.run(20, [&](long frame) {
    // The baseline is taken at the end of frame 1, which waits for no tick. Frames 2 to 20 wait
    // for one each, hence 19 below.
    if (frame == 1) {
      eoi_at_install = machine->pic.end_of_interrupts;
      ticks_at_install = machine->ticks_delivered();
    }
  });
  // The interrupt controller holds back further timer interrupts until the current one is
  // acknowledged, so there must be one acknowledgement for each tick.
  EXPECT_EQ(machine->pic.end_of_interrupts - eoi_at_install, 19u);
  EXPECT_EQ(machine->ticks_delivered() - ticks_at_install, 19u);
  EXPECT_EQ(read_tick_counter(), 19);
}

// A year on the wall clock, the year DOS must be handed for it, and whether DOS takes that date.
struct ClockCase {
  int year;
  uint16_t dos_year;
  bool accepted;
};

class ClockRestore : public ::testing::TestWithParam<ClockCase> {};

// The year register holds only the year of the century; read as 1900 + y
// every date from 2000 on would be refused and DOS's date would stay wrong
// after a run across midnight. Years below 80 are 20xx, the only reading
// DOS accepts.
TEST_P(ClockRestore, ReadsTheClockOnceAndSetsTimeThenDate) {
  const ClockCase c = GetParam();
  emulated::MachineSetup setup;
  // Month, day, hour, minute and second all differ, so a mix-up of two registers shows in the
  // requests.
  setup.wall_clock = [year = c.year] { return emulated::ClockTime{year, 7, 14, 23, 59, 58}; };
  auto machine = quiet_machine(std::move(setup));
  run_routine(*machine, clock_restore);

  std::vector<uint8_t> selected;
  for (const auto& a : machine->log().port_log)
    if (a.write && a.port == 0x70) selected.push_back(a.value);
  // Port 0x70 selects a clock register: seconds, minutes, hours, day of the month, month, year.
  // Port 0x71 then gives its value, so six selections go with six reads.
  EXPECT_EQ(selected, (std::vector<uint8_t>{0, 2, 4, 7, 8, 9}));
  size_t reads = 0;
  for (const auto& a : machine->log().port_log) reads += !a.write && a.port == 0x71;
  EXPECT_EQ(reads, 6u);

  ASSERT_EQ(machine->log().clock_requests.size(), 2u);
  const auto& time = machine->log().clock_requests[0];
  const auto& date = machine->log().clock_requests[1];
  ASSERT_TRUE(time.is_time);
  EXPECT_EQ(time.time.hours, 23);
  EXPECT_EQ(time.time.minutes, 59);
  EXPECT_EQ(time.time.seconds, 58);
  // The clock chip counts whole seconds and has no hundredths to offer.
  EXPECT_EQ(time.time.hundredths, 0);
  ASSERT_FALSE(date.is_time);
  EXPECT_EQ(date.date.year, c.dos_year);
  EXPECT_EQ(date.date.month, 7);
  EXPECT_EQ(date.date.day, 14);
  EXPECT_EQ(date.accepted, c.accepted);
}

// 1980 and 2079 are the two ends of the range: register value 80 is read as 1980, 79 as 2079. 1999
// and 2000 lie either side of the century.
INSTANTIATE_TEST_SUITE_P(Years, ClockRestore,
                         ::testing::Values(ClockCase{1995, 1995, true}, ClockCase{1980, 1980, true},
                                           ClockCase{1999, 1999, true}, ClockCase{2000, 2000, true},
                                           ClockCase{2026, 2026, true}, ClockCase{2079, 2079, true}),
                         [](const ::testing::TestParamInfo<ClockCase>& case_info) {
                           return "Year" + std::to_string(case_info.param.year);
                         });

}  // namespace
