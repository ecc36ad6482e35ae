#include "host/play/player.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "host/core/audio_clock.h"
#include "host/native/native_setup.h"
#include "host/native/run_stats.h"
#include "host/core/wall_clock.h"
#include "host/play/audio_output.h"
#include "host/play/display_loss.h"
#include "host/sound/sound_engine.h"
#include "host/play/window.h"
#include "host/play/window_events.h"
#include "host/play/window_presenter.h"

namespace host {

namespace {

bool have_display() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// SDL falls back to these when no display answers; they show nothing, so
// they are taken only when SDL_VIDEODRIVER names them.
bool shows_nothing(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }
const char* asked_video_driver() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && *driver ? driver : nullptr;
}

void tell(const std::string& message) { std::fprintf(stderr, "stormharbour: %s\n", message.c_str()); }

// SDL's video, or a one-line reason and false.
bool start_video() {
  if (!asked_video_driver() && !have_display()) {
    tell("no display (DISPLAY and WAYLAND_DISPLAY are not set); try --headless");
    return false;
  }
  // Without a Wayland display only X can show the window; a Wayland attempt
  // would only put the library's own complaint on the terminal.
  if (!asked_video_driver() && !std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    tell(std::string("no display (") + SDL_GetError() + "); try --headless");
    return false;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (shows_nothing(driver) && !asked_video_driver()) {
    tell("no display (SDL found only its '" + driver + "' video driver, which shows nothing); try --headless");
    SDL_Quit();
    return false;
  }
  return true;
}

int play(const Options& options, const PlayerHooks& hooks) {
  std::string error;
  Window window(options.scale, options.fullscreen, error);
  if (!error.empty()) {
    tell(error + "; try --headless");
    return 1;
  }
  WindowPresenter presenter(window);
  WindowEvents events(window, presenter);

  // The ticks come from the sound when there is a device for it; otherwise
  // from the host's clock, silently.
  AudioOutput audio;
  std::unique_ptr<Clock> own_clock;
  AudioClock* audio_clock = nullptr;
  Clock* clock = hooks.clock ? &hooks.clock(events) : nullptr;
  if (!clock) {
    if (options.no_sound) {
      tell("--no-sound: running silently");
    } else if (!audio.open(sound::kDefaultRate, error)) {
      tell("no audio device (" + error + "); running silently");
    } else {
      auto audio_driven = std::make_unique<AudioClock>(events);
      audio_clock = audio_driven.get();
      own_clock = std::move(audio_driven);
    }
    if (!own_clock) own_clock = std::make_unique<WallClock>(events);
    clock = own_clock.get();
  }

  RunSetup setup = native_run_setup(options);
  setup.clock = clock;
  setup.presenter = &presenter;
  if (hooks.console) setup.console = hooks.console;
  auto run = IntroRun::open(std::move(setup), error);
  if (!run) {
    tell(error);
    return 1;
  }
  events.attach(*run);

  const RunStats stats;
  if (audio_clock)
    audio.start([&run, audio_clock](int16_t* stereo, size_t frames) {
      run->render_audio(stereo, frames);
      audio_clock->rendered();
    });
  int exit_code = run->run();
  audio.stop();
  for (const std::string& problem : run->finish()) {
    tell(problem);
    exit_code = 1;
  }
  if (display_lost()) {
    tell("the display went away: the intro ended as with a key, and its outputs are written");
    exit_code = 1;
  }
  if (options.stats) stats.print(run->frames(), run->ticks());
  return exit_code;
}

}  // namespace

int run_player(const Options& options, const PlayerHooks& hooks) {
  if (!start_video()) return 1;
  const int exit_code = play(options, hooks);
  // A lost X server would keep SDL waiting on its connection.
  if (!display_lost()) SDL_Quit();
  return exit_code;
}

}  // namespace host
