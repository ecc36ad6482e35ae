/*
 * Checks the machine first; on failure print_and_exit does not return, so start_up is not reached.
 */
#include "frame/entry.h"

#include "data/console_text.h"
#include "frame/console.h"
#include "frame/frame_loop.h"
#include "frame/machine_check.h"
#include "frame/start_up.h"

extern "C" void intro_main() {
  if (!check_machine()) print_and_exit(StartupErrorText);
  start_up();
  frame_loop();
}
