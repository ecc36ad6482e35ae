/*
 * Turns a test's settings into one run of the intro and logs its machine's ports. The constructor
 * gathers the settings in a host::RunSetup and opens the run; run() sets the frame to stop after
 * and the callback, starts the run and finishes it before the exit code goes back.
 */
#include "host/sound/native/native_sound_tables.h"
#include "support/intro_run.h"

#include <gtest/gtest.h>

#include "host/core/device_recording.h"
#include "host/sound/sound_tables.h"
#include "pc/emulated/long_jump_exit.h"

namespace testing_support {

std::unique_ptr<emulated::Machine> quiet_machine(emulated::MachineSetup setup) {
  auto machine = std::make_unique<emulated::Machine>(std::move(setup));
  machine->log().ports = true;
  return machine;
}

void run_routine(emulated::Machine& machine, void (*routine)()) { machine.run(routine); }

IntroTest::IntroTest(IntroTestSetup setup) {
  host::RunSetup run;
  run.options = setup.options;
  run.sound = host::sound::native_sound_tables();
  run.own_outputs = std::move(setup.outputs);
  // Added after the move above, which would otherwise replace the list and drop the recording.
  if (setup.mpu401) run.own_outputs.push_back(std::make_unique<host::DeviceRecording>());
  // clock_ is declared before run_, so it outlives the run that is given its address.
  run.clock = setup.clock ? setup.clock : &clock_;
  run.console = setup.console;
  run.wall_clock = setup.wall_clock;
  run.program_exit = emulated::make_long_jump_exit();
  run.program_segment = setup.program_segment;
  run.display_code = setup.display_code;
  std::string error;
  run_ = host::IntroRun::open(std::move(run), error);
  if (!run_) ADD_FAILURE() << error;
  run_->machine().log().ports = true;
}

int IntroTest::run(long frames, const std::function<void(long frame)>& each_frame) {
  run_->stop_after(frames);
  // A frame marked last is not passed on to the callback.
  if (each_frame) run_->on_frame([each_frame](const host::Frame& frame) {
      if (!frame.last) each_frame(frame.number);
    });
  const int code = run_->run();
  run_->finish();
  return code;
}

}  // namespace testing_support
