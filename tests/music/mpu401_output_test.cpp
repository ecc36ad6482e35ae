// The MPU-401 output: the reset, the bounded waits that give up for good,
// and the notes as the General MIDI device gets them.
#include <gtest/gtest.h>

#include <vector>

#include "music/mpu401_output.h"
#include "music_recording.h"
#include "support/intro_run.h"
#include "support/sand_scene.h"

namespace {

using emulated::PortAccess;
using music_testing::music_machine;
using testing_support::quiet_machine;
using testing_support::run_as_routine;

// Checks the MPU-401 code by the exact sequence of port accesses it makes and by the MIDI bytes
// that reach the device. Each test builds a machine with or without the interface, calls the
// program's functions inside run_as_routine, and compares the port log, reduced to Access values,
// or the recorded bytes with a written-out list. The tests share the rule that MpuTimedOut, once
// set, turns every later wait into nothing. Those about notes and programs first put the interface
// in UART mode, as a reset would.
struct Access {
  uint16_t port;
  bool write;
  uint8_t value;  // compared for writes only
  bool operator==(const Access& o) const {
    // The value of a read comes from the device, not from the code under test, so two reads of the
    // same port count as equal.
    return port == o.port && write == o.write && (!write || value == o.value);
  }
};

std::vector<Access> accesses(const emulated::Machine& machine) {
  std::vector<Access> out;
  for (const PortAccess& a : machine.log().port_log) out.push_back({a.port, a.write, a.value});
  return out;
}

std::ostream& operator<<(std::ostream& os, const Access& a) {
  return os << (a.write ? "out " : "in ") << std::hex << a.port << (a.write ? "=" : "") << int(a.write ? a.value : 0);
}

// The 0 is a filler, since values of reads are not compared.
constexpr Access status_read{0x331, false, 0};
constexpr Access data_read{0x330, false, 0};
Access command(uint8_t v) { return {0x331, true, v}; }
Access data(uint8_t v) { return {0x330, true, v}; }

TEST(MpuOutput, ResetWithoutADeviceReadsTheStatus255TimesInItsFirstWaitOnly) {
  auto machine = quiet_machine();  // no MPU-401: every read gives 0xFF
  bool timed_out = false;
  run_as_routine(*machine, [&] {
    mpu_reset();
    timed_out = MpuTimedOut;
  });
  std::vector<Access> expected{command(0xFF)};
  // All 255 reads belong to the wait after the first command. That wait sets MpuTimedOut, so the
  // two later waits of the reset add no reads, while both acknowledge reads and all three writes
  // still take place.
  expected.insert(expected.end(), 255, status_read);
  expected.insert(expected.end(), {data_read, command(0x3F), data_read, data(0xFF)});
  EXPECT_EQ(accesses(*machine), expected);
  EXPECT_TRUE(timed_out);
}

TEST(MpuOutput, ResetWithADevicePutsItInUartModeAndSendsSystemReset) {
  auto machine = music_machine();
  // Starts as true so that the false expected below can only come from the reset.
  bool timed_out = true;
  run_as_routine(*machine, [&] {
    mpu_reset();
    timed_out = MpuTimedOut;
  });
  // Each command is acknowledged at once, so each wait takes one read.
  const std::vector<Access> expected{command(0xFF), status_read, data_read, command(0x3F),
                                     status_read,   data_read,   status_read, data(0xFF)};
  EXPECT_EQ(accesses(*machine), expected);
  EXPECT_FALSE(timed_out);
  EXPECT_TRUE(machine->mpu.uart_mode());
  // Only the last byte, written to the data port once UART mode is on, reaches the device; the two
  // commands are for the interface itself.
  ASSERT_EQ(machine->log().midi_bytes.size(), 1u);
  EXPECT_EQ(machine->log().midi_bytes[0].value, 0xFF);
}

// One wait on one status bit: bit 6 must clear before a byte can be sent, bit 7 before one can be
// read. A wait that succeeds at once costs 1 read, and one that gives up costs 255.
struct WaitCase {
  const char* name;
  bool present;
  uint8_t bit;
  size_t status_reads;
  bool times_out;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class MpuWait : public testing::TestWithParam<WaitCase> {};

TEST_P(MpuWait, StopsAtTheFirstClearBitOrAfter255Reads) {
  const WaitCase& c = GetParam();
  emulated::MachineSetup setup;
  setup.mpu401 = c.present;
  auto machine = quiet_machine(std::move(setup));
  bool timed_out = false;
  run_as_routine(*machine, [&] {
    mpu_wait(c.bit);
    timed_out = MpuTimedOut;
  });
  // Compares the whole log, so a wait that touched another port would fail as well.
  EXPECT_EQ(accesses(*machine), std::vector<Access>(c.status_reads, status_read));
  EXPECT_EQ(timed_out, c.times_out);
}

// A present interface with nothing to say can always take a byte but never
// has one to read.
INSTANTIATE_TEST_SUITE_P(Cases, MpuWait,
                         testing::Values(WaitCase{"ReadyToSend", true, 6, 1, false},
                                         WaitCase{"NothingToRead", true, 7, 255, true},
                                         WaitCase{"AbsentSend", false, 6, 255, true},
                                         WaitCase{"AbsentRead", false, 7, 255, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(MpuOutput, AfterTheFirstTimeOutWaitsTouchNoPortAndBytesCostOneWrite) {
  auto machine = quiet_machine();
  size_t after_first_wait = 0;
  bool still_timed_out = false;
  run_as_routine(*machine, [&] {
    mpu_wait(7);
    // The log's size is taken between the waits to show that the first one alone made all 255
    // reads.
    after_first_wait = machine->log().port_log.size();
    mpu_wait(6);
    mpu_wait(7);
    mpu_send(0x90);
    still_timed_out = MpuTimedOut;
  });
  EXPECT_EQ(after_first_wait, 255u);
  std::vector<Access> expected(255, status_read);
  // The byte goes out without a status read before it, which makes 256 accesses in all.
  expected.push_back(data(0x90));
  EXPECT_EQ(accesses(*machine), expected);
  EXPECT_TRUE(still_timed_out);
}

TEST(MpuOutput, ResetAfterATimeOutWritesAndReadsWithoutWaiting) {
  auto machine = quiet_machine();
  run_as_routine(*machine, [&] {
    // Set by hand to stand for an earlier time-out. The reset must not clear it: if it did, its
    // first wait would read the status 255 times again.
    MpuTimedOut = true;
    mpu_reset();
  });
  const std::vector<Access> expected{command(0xFF), data_read, command(0x3F), data_read, data(0xFF)};
  EXPECT_EQ(accesses(*machine), expected);
}

// The notes are played in order on one machine, and bytes is everything the device should have
// received by the end.
struct NoteCase {
  const char* name;
  std::vector<std::pair<uint8_t, uint8_t>> notes;  // channel, note
  std::vector<uint8_t> bytes;
};
void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

class MidiPlayNote : public testing::TestWithParam<NoteCase> {};

TEST_P(MidiPlayNote, SendsNoteOffOfTheChannelsLastNoteThenNoteOn) {
  const NoteCase& c = GetParam();
  auto machine = music_machine();
  // Until UART mode is on, bytes written to the data port are not passed on as MIDI.
  music_testing::enter_uart_mode(machine->mpu);
  run_as_routine(*machine, [&] {
    for (auto [channel, note] : c.notes) midi_play_note(channel, note);
  });
  std::vector<uint8_t> got;
  for (const auto& b : machine->log().midi_bytes) got.push_back(b.value);
  EXPECT_EQ(got, c.bytes);
}

// The status byte is 0x90 or 0x80 plus the channel, and both messages carry velocity 0x7F. In the
// last case the second note on channel 1 first sends 0x81, 50, ending only that channel's note;
// note 52 on channel 2 goes on sounding.
INSTANTIATE_TEST_SUITE_P(
    Cases, MidiPlayNote,
    testing::Values(NoteCase{"FirstNoteHasNoNoteOff", {{0, 60}}, {0x90, 60, 0x7F}},
                    NoteCase{"RepeatedNote", {{3, 40}, {3, 40}}, {0x93, 40, 0x7F, 0x83, 40, 0x7F, 0x93, 40, 0x7F}},
                    NoteCase{"NewNoteEndsThePrevious", {{7, 61}, {7, 87}}, {0x97, 61, 0x7F, 0x87, 61, 0x7F, 0x97, 87, 0x7F}},
                    NoteCase{"ChannelsKeepTheirOwnNotes",
                             {{1, 50}, {2, 52}, {1, 55}, {8, 13}},
                             {0x91, 50, 0x7F, 0x92, 52, 0x7F, 0x81, 50, 0x7F, 0x91, 55, 0x7F, 0x98, 13, 0x7F}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(MpuOutput, ProgramChangeCarriesChannelAndProgram) {
  auto machine = music_machine();
  music_testing::enter_uart_mode(machine->mpu);
  run_as_routine(*machine, [] {
    // A program change has two bytes, 0xC0 plus the channel and then the program, so channel 5
    // gives 0xC5. The programs 0 and 127 are the ends of the range.
    midi_program_change(5, 0);
    midi_program_change(0, 127);
  });
  std::vector<uint8_t> got;
  for (const auto& b : machine->log().midi_bytes) got.push_back(b.value);
  EXPECT_EQ(got, (std::vector<uint8_t>{0xC5, 0, 0xC0, 127}));
}

}  // namespace
