/*
 * Runs the intro with a recording as its only added output, stops it after the requested frames
 * and returns what the recording collected.
 */
#include "host/native/record_device_streams.h"

#include "host/core/clock.h"
#include "host/core/device_recording.h"
#include "host/core/intro_run.h"
#include "host/sound/native/native_sound_tables.h"
#include "pc/emulated/long_jump_exit.h"

namespace host {

DeviceStreams record_device_streams(long frames) {
  VirtualClock clock;
  RunSetup setup;
  setup.sound = sound::native_sound_tables();
  setup.clock = &clock;
  setup.program_exit = emulated::make_long_jump_exit();
  auto recording = std::make_unique<DeviceRecording>();
  // The setup takes ownership of the recording, so this plain pointer is the way back to it, read
  // while `run` still exists.
  DeviceRecording* const kept = recording.get();
  setup.own_outputs.push_back(std::move(recording));
  std::string error;
  auto run = IntroRun::open(std::move(setup), error);
  run->stop_after(frames);
  run->run();
  run->finish();
  return {std::move(kept->opl), std::move(kept->midi), kept->end};
}

}  // namespace host
