// The window's events while the intro waits (an Idler, host/core/idler.h):
// the foreground sleeps in SDL's event wait until the deadline, an event, or
// a wake from the audio thread. A key a PC keyboard has is a keystroke in
// the BIOS buffer; closing the window counts as a key; Alt+Enter and F11
// switch full screen, Ctrl+F5 saves the picture shown. Held keys repeat
// nothing but keystrokes.
#pragma once

#include <SDL.h>

#include <chrono>

#include "host/core/idler.h"
#include "host/core/intro_run.h"
#include "host/play/window.h"
#include "host/play/window_presenter.h"

namespace host {

class WindowEvents : public Idler {
 public:
  WindowEvents(Window& window, const WindowPresenter& presenter);
  // The run the keys go to; until then they wait in SDL's queue.
  void attach(IntroRun& run) { run_ = &run; }

  void idle_until(Deadline deadline) override;
  void wake() override;
  // Handles what is waiting, without sleeping.
  void pump() { idle_until(Deadline::min()); }

 private:
  void handle(const SDL_Event& event);
  void key_down(const SDL_KeyboardEvent& key);
  void save_picture();

  Window& window_;
  const WindowPresenter& presenter_;
  IntroRun* run_ = nullptr;
  Uint32 wake_event_;
  std::chrono::steady_clock::time_point last_saved_{};
  bool said_no_name_ = false;
  bool ended_run_ = false;
};

}  // namespace host
