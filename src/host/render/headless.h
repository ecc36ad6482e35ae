// The headless renderer: no window, no audio device, a virtual clock that
// moves one tick per frame wait, as fast as the machine allows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/core/options.h"
#include "pc/emulated/machine.h"

namespace host {

// One headless run and the outputs attached to it. Each output hooks in
// here and writes its file in `finish`.
struct HeadlessRun {
  emulated::Machine& machine;
  const Options& options;
  // Called when a frame has ended, with the picture it left; the last frame
  // ends when the intro leaves graphics mode.
  std::vector<std::function<void(const emulated::Picture&)>> frame_ended;
  // Called once, with the picture of the last frame.
  std::vector<std::function<void(const emulated::Picture&)>> last_frame;
  // Called after the intro has exited; an empty string or what went wrong.
  std::vector<std::function<std::string()>> finish;
};

// Runs the intro for the frames the options ask for and writes what they
// ask for. Returns the process exit code.
int run_headless(const Options& options);

}  // namespace host
