#include "host/render/headless.h"

#include <cstdio>
#include <memory>

#include "frame/entry.h"
#include "host/core/machine_owner.h"
#include "host/core/session.h"
#include "host/core/run_stats.h"
#include "host/core/stop_signals.h"
#include "host/render/progress.h"

namespace host {

int run_headless(const Options& options) {
  auto machine = make_machine();
  std::string error;
  auto session = Session::open(options, *machine, SoundDrive::kMachineTime, error);
  if (!session) {
    std::fprintf(stderr, "stormharbour: %s\n", error.c_str());
    return 1;
  }
  ProgressLine progress(*options.frames);

  // Frame k ends with the k-th look at the keyboard buffer: a key that
  // arrives in the last frame's look ends the run after exactly that frame.
  long polls = 0;
  const long frames = *options.frames;
  machine->host.keyboard_poll = [&] {
    if (++polls == frames || take_stop_request()) machine->keyboard.press(emulated::kScanEscape, 0x1B);
    progress.frame_done(polls, machine->program_tick_period());
  };

  auto picture = std::make_unique<emulated::Picture>();
  auto frame_ended = [&](bool last) {
    if (!machine->in_graphics_mode()) return;
    // The last frame comes before the closing text, which must not land on
    // the progress line.
    if (last) progress.end();
    const PicturesWanted wanted = session->pictures();
    if (wanted == PicturesWanted::kNone || (wanted == PicturesWanted::kLast && !last)) return;
    machine->vga.render(*picture);
    session->picture({polls, machine->now(), last}, *picture);
  };
  // In render mode a frame wait is exactly one tick.
  machine->host.idle = [&] {
    frame_ended(false);
    machine->run_until_next_tick();
  };
  machine->host.before_mode_set = [&](uint8_t) { frame_ended(true); };

  catch_stop_signals();
  const RunStats stats;
  int exit_code = machine->run(intro_main);
  progress.end();
  for (const std::string& problem : session->finish()) {
    std::fprintf(stderr, "stormharbour: %s\n", problem.c_str());
    exit_code = 1;
  }
  if (options.stats) stats.print(polls, machine->ticks_delivered());
  return exit_code;
}

}  // namespace host
