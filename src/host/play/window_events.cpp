#include "host/play/window_events.h"

#include <cstdio>

#include <thread>

#include "host/play/display_loss.h"
#include "host/play/key_map.h"
#include "host/play/screenshot_key.h"

namespace host {

namespace {

// A held Ctrl+F5 saves no more than this often.
constexpr auto kScreenshotGap = std::chrono::milliseconds(300);

}  // namespace

WindowEvents::WindowEvents(Window& window, const WindowPresenter& presenter)
    : window_(window), presenter_(presenter), wake_event_(SDL_RegisterEvents(1)) {}

void WindowEvents::wake() {
  SDL_Event event{};
  event.type = wake_event_;
  SDL_PushEvent(&event);
}

void WindowEvents::idle_until(Deadline deadline) {
  if (display_lost()) {
    // The window has no events any more: the run ends as with a key.
    if (run_ && !ended_run_) {
      run_->press_any_key();
      ended_run_ = true;
    }
    if (deadline > std::chrono::steady_clock::now()) std::this_thread::sleep_until(deadline);
    return;
  }
  SDL_Event event;
  const auto now = std::chrono::steady_clock::now();
  int wait_ms = 0;
  if (deadline > now) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now).count();
    wait_ms = static_cast<int>((left + 999) / 1000);
  }
  if (!SDL_WaitEventTimeout(&event, wait_ms)) return;
  // The first event ends the wait; everything else waiting is handled too.
  do {
    if (event.type != wake_event_) handle(event);
  } while (SDL_PollEvent(&event));
}

void WindowEvents::handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    if (run_) run_->press_any_key();
  } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
    // What was covered is not kept: the picture goes again at once, not
    // only with the next frame.
    if (const emulated::Picture* shown = presenter_.shown()) window_.show(*shown);
  } else if (event.type == SDL_KEYDOWN) {
    key_down(event.key);
  }
}

void WindowEvents::key_down(const SDL_KeyboardEvent& key) {
  const SDL_Keysym& sym = key.keysym;
  const bool alt = sym.mod & KMOD_ALT;
  const bool ctrl = sym.mod & KMOD_CTRL;
  if ((alt && (sym.scancode == SDL_SCANCODE_RETURN || sym.scancode == SDL_SCANCODE_KP_ENTER)) ||
      sym.scancode == SDL_SCANCODE_F11) {
    if (!key.repeat) window_.toggle_fullscreen();
    return;
  }
  if (ctrl && sym.scancode == SDL_SCANCODE_F5) {
    if (!key.repeat) save_picture();
    return;
  }
  if (!run_) return;
  if (const auto pc = pc_key(sym.scancode, sym.mod & KMOD_SHIFT)) run_->press_key(pc->scan_code, pc->character);
}

void WindowEvents::save_picture() {
  const emulated::Picture* picture = presenter_.shown();
  const auto now = std::chrono::steady_clock::now();
  if (!picture || now - last_saved_ < kScreenshotGap) return;
  last_saved_ = now;
  const ScreenshotResult result = save_screenshot(*picture);
  if (result.no_free_name) {
    if (said_no_name_) return;
    said_no_name_ = true;
  }
  std::fprintf(stderr, "stormharbour: %s\n", result.message.c_str());
}

}  // namespace host
