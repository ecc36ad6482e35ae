/*
 * Fills a fresh RunSetup with the options, the native tables and the functions a run needs; it
 * starts nothing.
 */
#include "host/native/native_setup.h"

#include "host/core/local_time.h"
#include "host/native/file_outputs.h"
#include "host/native/standard_streams.h"
#include "host/sound/native/native_sound_tables.h"
#include "pc/emulated/long_jump_exit.h"

namespace host {

RunSetup native_run_setup(const Options& options) {
  RunSetup setup;
  setup.options = options;
  setup.sound = sound::native_sound_tables();
  setup.outputs = file_outputs();
  // This function and the clock's below are handed over, not called.
  setup.console = write_console;
  setup.wall_clock = local_clock_time;
  setup.program_exit = emulated::make_long_jump_exit();
  setup.take_stop_signals = true;
  return setup;
}

}  // namespace host
