// The emulated PC's timer, interrupt controller, clock, keyboard buffer and
// DOS console, against what the real devices do.
#include <gtest/gtest.h>

#include "pc/cpu.h"
#include "pc/dos.h"
#include "pc/emulated/binding.h"
#include "pc/emulated/cp437.h"
#include "pc/emulated/machine.h"
#include "pc/ports.h"
#include "support/intro_run.h"

namespace {

// Global because the interrupt handler is a plain function that cannot capture the fixture. Both
// values outlive a test, so SetUp must reset them.
int g_handler_runs = 0;
bool g_acknowledge = true;

void counting_handler() {
  ++g_handler_runs;
  // Writing 0x20 to port 0x20 is the end-of-interrupt command; until it arrives the controller
  // holds back further timer ticks.
  if (g_acknowledge) pc::out8(0x20, 0x20);
}

// Vector 8 is the timer interrupt. Command 0x36 selects counter 0 with the low byte first, so 0x37
// and 0x5D make the divisor 0x5D37 = 23863, about 50 ticks a second.
void install_counting_handler() {
  pc::dos_set_vector(8, pc::interrupt_handler(counting_handler));
  pc::out8(0x43, 0x36);
  pc::out8(0x40, 0x37);
  pc::out8(0x40, 0x5D);
}

class MachineTimer : public ::testing::Test {
 protected:
  void SetUp() override {
    g_handler_runs = 0;
    g_acknowledge = true;
    machine = testing_support::quiet_machine();
    testing_support::run_routine(*machine, install_counting_handler);
  }
  std::unique_ptr<emulated::Machine> machine;
};

TEST_F(MachineTimer, DivisorSetsThePeriodFromTheMomentOfTheWrite) {
  EXPECT_EQ(machine->pit.period(), 23863u);
  EXPECT_EQ(machine->pit.next_tick(), machine->now() + 23863);
  machine->advance_to(machine->now() + 10 * 23863);
  EXPECT_EQ(g_handler_runs, 10);
  // The clock starts at 0 and neither the port writes nor the ten handler runs add to it, so the
  // time is exactly ten periods.
  EXPECT_EQ(machine->now(), 10u * 23863);
}

// Of five ticks the first alone gets through. After the acknowledgement one more period brings the
// count to 2, so the ticks held back are not made up one by one.
TEST_F(MachineTimer, AnUnacknowledgedTickHoldsBackTheNextOnes) {
  g_acknowledge = false;
  machine->advance_to(machine->now() + 5 * 23863);
  EXPECT_EQ(g_handler_runs, 1);
  EXPECT_TRUE(machine->pic.in_service);
  g_acknowledge = true;
  machine->pic.command(0x20);
  machine->advance_to(machine->now() + 23863);
  EXPECT_EQ(g_handler_runs, 2);
}

TEST_F(MachineTimer, TicksWaitWhileInterruptsAreOff) {
  testing_support::run_routine(*machine, [] {
    pc::interrupts_off();
    emulated::bound_machine().advance_to(emulated::bound_machine().now() + 3 * 23863);
    EXPECT_EQ(g_handler_runs, 0);
    pc::interrupts_on();
    // One remembered request, as the interrupt controller keeps it.
    EXPECT_EQ(g_handler_runs, 1);
  });
}

// Each decimal digit fills one nibble: 45 minutes read as 0x45. The year is split between register
// 9 (0x95) and the century in 0x32 (0x19). In register 0x0B, 0x02 sets the 24-hour bit and leaves
// the binary-mode bit clear.
TEST(MachineClock, RegistersAreBcdInTwentyFourHourForm) {
  emulated::Rtc rtc;
  const emulated::ClockTime now{1995, 12, 31, 23, 45, 9};
  const std::pair<uint8_t, uint8_t> expected[] = {{0, 0x09}, {2, 0x45}, {4, 0x23}, {7, 0x31},
                                                  {8, 0x12}, {9, 0x95}, {0x0B, 0x02}, {0x32, 0x19}};
  for (auto [reg, value] : expected) {
    rtc.select(static_cast<uint8_t>(reg | 0x80));  // the NMI bit does not change the register
    EXPECT_EQ(rtc.read(now), value) << int(reg);
  }
}

// The machine does no host I/O: its clock shows what its owner says, and
// a resting date when the owner says nothing.
TEST(MachineClock, ShowsTheOwnersTimeOrTheFirstDayDosKnows) {
  emulated::Machine resting;
  auto read = [](emulated::Machine& machine, uint8_t reg) {
    machine.out8(0x70, reg);
    return machine.in8(0x71);
  };
  EXPECT_EQ(read(resting, 0x09), 0x80);
  EXPECT_EQ(read(resting, 0x08), 0x01);
  EXPECT_EQ(read(resting, 0x32), 0x19);
  emulated::MachineSetup setup;
  setup.wall_clock = [] { return emulated::ClockTime{2031, 6, 2, 8, 30, 0}; };
  emulated::Machine machine(std::move(setup));
  auto read_now = [&](uint8_t reg) { return read(machine, reg); };
  EXPECT_EQ(read_now(0x09), 0x31);
  EXPECT_EQ(read_now(0x04), 0x08);
  EXPECT_EQ(read_now(0x32), 0x20);
}

// The buffer has sixteen two-byte slots from 0x1E, but one stays free, since equal pointers mean
// empty. Of twenty keys the last five are dropped and the tail stops at 0x3C. The next key fills
// that last slot and wraps the tail to 0x1E, and the one after moves it to 0x20.
TEST(MachineKeyboard, BufferHoldsFifteenKeysAndWrapsItsPointers) {
  emulated::Keyboard keyboard;
  for (int i = 0; i < 20; ++i) keyboard.press(0x1E, static_cast<uint8_t>('a' + i));
  EXPECT_EQ(keyboard.tail, 0x1E + 2 * 15);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(keyboard.take(), 0x1E00 | ('a' + i));
  EXPECT_TRUE(keyboard.empty());
  keyboard.press(0x10, 'q');
  keyboard.press(0x11, 'w');
  EXPECT_EQ(keyboard.tail, 0x20);  // past the end of the buffer, back at its start
  EXPECT_EQ(keyboard.take(), 0x1071);
  EXPECT_EQ(keyboard.take(), 0x1177);
  EXPECT_FALSE(keyboard.press(0x2A, 0));
  EXPECT_TRUE(keyboard.empty());
}

TEST(MachineConsole, CodePage437AndDosLineBreaksBecomeUtf8Lines) {
  // The literals are split because a hex escape takes in every hex digit that follows: "\x0DB"
  // would be read as one character.
  EXPECT_EQ(emulated::cp437_to_utf8("A\x0A\x0D" "B\x0A\x0A\x0D" "C"), "A\nB\n\nC");
  EXPECT_EQ(emulated::cp437_to_utf8("\xC4\xCD\xB3\x82"), "\u2500\u2550\u2502\u00E9");
  EXPECT_EQ(emulated::cp437_to_utf8("x\x0Dy"), "x\ry");
}

TEST(MachineConsole, PrintStopsAtTheDollarAndExitEndsTheProgram) {
  std::string shown;
  emulated::MachineSetup setup;
  // The callback holds a reference to shown, which is declared before the machine and so outlives
  // it.
  setup.console = [&](const std::string& text) { shown += text; };
  auto machine = testing_support::quiet_machine(std::move(setup));
  const int code = machine->run([] {
    pc::dos_print("Hi\xCD$not this");
    pc::dos_exit(3);
  });
  EXPECT_EQ(code, 3);
  // The log keeps the raw code page byte, while the console callback receives the text converted
  // to UTF-8.
  EXPECT_EQ(machine->log().printed, "Hi\xCD");
  EXPECT_EQ(shown, "Hi\u2550");
}

}  // namespace
