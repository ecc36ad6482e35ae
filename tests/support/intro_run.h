// Running the real intro on an emulated PC in a test: a routine of it on a
// machine of the test's own, or the whole intro through the host's run
// (host/core/intro_run.h) on a virtual clock.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/core/clock.h"
#include "host/core/intro_run.h"
#include "pc/emulated/machine.h"

namespace testing_support {

// A machine with its port log on and its console kept quiet.
std::unique_ptr<emulated::Machine> quiet_machine(emulated::MachineSetup setup = {});

// Runs one routine of the intro on the machine, as if it were the program.
void run_routine(emulated::Machine& machine, void (*routine)());

// What a test may set for a run of the whole intro.
struct IntroTestSetup {
  host::Clock* clock = nullptr;  // the test's own; nullptr: a virtual clock
  host::Options options{};       // --midi none etc.; no outputs are made
  std::vector<std::unique_ptr<host::Output>> outputs{};
  bool mpu401 = false;  // an MPU-401 with a device behind it that only listens
  uint16_t program_segment = 0x0F3C;
  uint8_t display_code = 0x08;
  std::function<void(const std::string&)> console{};  // nullptr: nowhere
  std::function<emulated::ClockTime()> wall_clock{};
};

// The whole intro, with its machine's port log on. The machine stays for the
// test to look at after the run.
class IntroTest {
 public:
  explicit IntroTest(IntroTestSetup setup = {});
  emulated::Machine& machine() { return run_->machine(); }
  host::IntroRun& intro() { return *run_; }
  // A key arrives in frame `frames`; `each_frame` is called at the end of
  // every frame, with its number. Returns the exit code.
  int run(long frames, const std::function<void(long frame)>& each_frame = {});

 private:
  host::VirtualClock clock_;
  std::unique_ptr<host::IntroRun> run_;
};

}  // namespace testing_support
