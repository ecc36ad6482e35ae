#include "host/play/player.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "frame/entry.h"
#include "host/play/audio_ticks.h"
#include "host/play/clock_ticks.h"
#include "host/play/key_map.h"
#include "host/play/screenshot_key.h"
#include "host/play/window.h"
#include "host/core/machine_owner.h"
#include "host/core/run_stats.h"
#include "host/core/session.h"
#include "host/core/stop_signals.h"
#include "pc/emulated/machine.h"

namespace host {

namespace {

constexpr auto kLongestWait = std::chrono::milliseconds(4);

bool have_display() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// SDL falls back to these when no display answers; they show nothing, so
// they are taken only when SDL_VIDEODRIVER names them.
bool shows_nothing(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }
const char* asked_video_driver() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && *driver ? driver : nullptr;
}

// What the player does with the host's events between frames.
class EventPump {
 public:
  EventPump(emulated::Machine& machine, Window& window, const emulated::Picture& picture)
      : machine_(machine), window_(window), picture_(picture) {}

  void pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) press_any_key();
      if (event.type == SDL_KEYDOWN) key_down(event.key.keysym);
    }
    if (take_stop_request()) press_any_key();
  }

 private:
  void key_down(const SDL_Keysym& key) {
    const bool alt = key.mod & KMOD_ALT;
    const bool ctrl = key.mod & KMOD_CTRL;
    if ((alt && (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER)) ||
        key.scancode == SDL_SCANCODE_F11) {
      window_.toggle_fullscreen();
      return;
    }
    if (ctrl && key.scancode == SDL_SCANCODE_F5) {
      std::fprintf(stderr, "stormharbour: %s\n", save_screenshot(picture_).c_str());
      return;
    }
    if (const auto pc = pc_key(key.scancode, key.mod & KMOD_SHIFT)) machine_.keyboard.press(pc->scan_code, pc->character);
  }
  // Closing the window or a stop signal ends the run as a key would.
  void press_any_key() { machine_.keyboard.press(emulated::kScanEscape, 0x1B); }

  emulated::Machine& machine_;
  Window& window_;
  const emulated::Picture& picture_;
};

}  // namespace

int run_player(const Options& options) {
  if (!asked_video_driver() && !have_display()) {
    std::fprintf(stderr, "stormharbour: no display (DISPLAY and WAYLAND_DISPLAY are not set); try --headless\n");
    return 1;
  }
  // Without a Wayland display only X can show the window; a Wayland attempt
  // would only put the library's own complaint on the terminal.
  if (!asked_video_driver() && !std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "stormharbour: no display (%s); try --headless\n", SDL_GetError());
    return 1;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (shows_nothing(driver) && !asked_video_driver()) {
    std::fprintf(stderr,
                 "stormharbour: no display (SDL found only its '%s' video driver, which shows nothing); try --headless\n",
                 driver.c_str());
    SDL_Quit();
    return 1;
  }
  int exit_code = 1;
  {
    std::string error;
    Window window(options.scale, options.fullscreen, error);
    if (!error.empty()) {
      std::fprintf(stderr, "stormharbour: %s; try --headless\n", error.c_str());
      SDL_Quit();
      return 1;
    }
    auto machine = make_machine();
    auto picture = std::make_unique<emulated::Picture>();
    EventPump events(*machine, window, *picture);

    // Sound when there is a device for it; otherwise the same ticks from the
    // monotonic clock, silently.
    std::unique_ptr<AudioTicks> audio;
    if (options.no_sound) {
      std::fprintf(stderr, "stormharbour: --no-sound: running silently\n");
    } else {
      audio = std::make_unique<AudioTicks>(*machine);
      std::string audio_error;
      if (!audio->open(sound::kDefaultRate, audio_error)) {
        std::fprintf(stderr, "stormharbour: no audio device (%s); running silently\n", audio_error.c_str());
        audio.reset();
      }
    }
    ClockTicks clock(*machine);

    std::string session_error;
    auto session = Session::open(options, *machine, audio ? SoundDrive::kAudioStream : SoundDrive::kNone, session_error);
    if (!session) {
      std::fprintf(stderr, "stormharbour: %s\n", session_error.c_str());
      audio.reset();
      SDL_Quit();
      return 1;
    }

    long frames = 0;
    long shown = 0;
    machine->host.keyboard_poll = [&] { ++frames; };
    // The foreground presents the frame it has just finished, then waits for
    // the next tick; ticks never wait for the picture. The outputs see the
    // picture that stands at each look.
    const bool every_picture = session->pictures() == PicturesWanted::kEvery;
    machine->host.idle = [&] {
      if (machine->in_graphics_mode()) {
        if (frames != shown) {
          machine->vga.render(*picture);
          window.show(*picture);
          shown = frames;
        }
        if (every_picture) session->picture({frames, machine->now(), false}, *picture);
      }
      events.pump();
      if (audio)
        audio->wait(kLongestWait);
      else
        clock.wait(kLongestWait);
    };
    machine->host.before_mode_set = [&](uint8_t) {
      if (!machine->in_graphics_mode()) return;
      machine->vga.render(*picture);
      session->picture({frames, machine->now(), true}, *picture);
      window.hide();
    };
    catch_stop_signals();
    const RunStats stats;
    if (audio) audio->start([&session](int16_t* stereo, size_t count) { session->render_audio(stereo, count); });
    exit_code = machine->run(intro_main);
    audio.reset();
    for (const std::string& problem : session->finish()) {
      std::fprintf(stderr, "stormharbour: %s\n", problem.c_str());
      exit_code = 1;
    }
    if (options.stats) stats.print(frames, machine->ticks_delivered());
  }
  SDL_Quit();
  return exit_code;
}

}  // namespace host
