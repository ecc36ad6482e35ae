#include "host/render/headless.h"

#include <cstdio>
#include <memory>

#include "frame/entry.h"
#include "host/render/memory_dump_output.h"
#include "host/render/progress.h"
#include "host/render/screenshot_output.h"
#include "host/render/sound_outputs.h"
#include "host/core/stop_signals.h"
#include "host/render/video_output.h"
#include "screen/screen_mode.h"

namespace host {

int run_headless(const Options& options) {
  auto machine = std::make_unique<emulated::Machine>();
  HeadlessRun run{*machine, options, {}, {}, {}};
  if (!options.screenshot.empty()) attach_screenshot(run, options.screenshot);
  if (!options.memory_dump.empty()) attach_memory_dump(run, options.memory_dump);
  attach_sound(run);
  if (!options.video.empty() && !attach_video(run, options.video)) return 1;
  attach_progress(run);

  auto picture = std::make_unique<emulated::Picture>();
  auto frame_ended = [&](bool last) {
    if (machine->video_mode != kGraphicsMode) return;
    if (run.frame_ended.empty() && !(last && !run.last_frame.empty())) return;
    machine->vga.render(*picture);
    for (auto& hook : run.frame_ended) hook(*picture);
    if (last)
      for (auto& hook : run.last_frame) hook(*picture);
  };
  // In render mode a frame wait is exactly one tick.
  machine->idle_handler = [&] {
    frame_ended(false);
    machine->run_until_next_tick();
  };
  machine->before_mode_set = [&](uint8_t) { frame_ended(true); };

  // Frame k ends with the k-th look at the keyboard buffer: a key that
  // arrives in the last frame's look ends the run after exactly that frame.
  long polls = 0;
  const long frames = *options.frames;
  machine->on_keyboard_poll = [&] {
    if (++polls == frames || take_stop_request()) machine->keyboard.press(emulated::kScanEscape, 0x1B);
  };

  catch_stop_signals();
  int exit_code = machine->run(intro_main);

  for (auto& finish : run.finish) {
    const std::string error = finish();
    if (!error.empty()) {
      std::fprintf(stderr, "stormharbour: %s\n", error.c_str());
      exit_code = 1;
    }
  }
  return exit_code;
}

}  // namespace host
