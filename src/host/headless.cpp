#include "host/headless.h"

#include <cstdio>
#include <memory>

#include "frame/entry.h"
#include "host/png_writer.h"
#include "host/stop_signals.h"
#include "pc/emulated/machine.h"
#include "screen/screen_mode.h"

namespace host {

int run_headless(const Options& options) {
  auto machine = std::make_unique<emulated::Machine>();
  auto last_picture = std::make_unique<emulated::Picture>();
  bool have_picture = false;

  // Frame k ends with the k-th look at the keyboard buffer: a key that
  // arrives in the last frame's look ends the run after exactly that frame.
  long polls = 0;
  const long frames = *options.frames;
  machine->on_keyboard_poll = [&] {
    if (++polls == frames || take_stop_request()) machine->keyboard.press(emulated::kScanEscape, 0x1B);
  };
  machine->before_mode_set = [&](uint8_t) {
    if (machine->video_mode != kGraphicsMode) return;
    machine->vga.render(*last_picture);
    have_picture = true;
  };

  catch_stop_signals();
  const int exit_code = machine->run(intro_main);

  if (!options.screenshot.empty()) {
    if (!have_picture) {
      std::fprintf(stderr, "stormharbour: no picture for %s: the intro never showed one\n",
                   options.screenshot.c_str());
      return 1;
    }
    const std::string error = write_png(options.screenshot, *last_picture);
    if (!error.empty()) {
      std::fprintf(stderr, "stormharbour: %s\n", error.c_str());
      return 1;
    }
  }
  return exit_code;
}

}  // namespace host
