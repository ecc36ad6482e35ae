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
#include "host/play/window.h"
#include "host/capture/png_writer.h"
#include "host/core/machine_owner.h"
#include "host/core/session.h"
#include "host/core/stop_signals.h"
#include "pc/emulated/machine.h"

namespace host {

namespace {

constexpr auto kLongestWait = std::chrono::milliseconds(4);

std::string screenshot_name() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  std::strftime(name, sizeof name, "stormharbour-%Y%m%d-%H%M%S.png", &local);
  return name;
}

// Processor time of the calling thread: the frame loop and the picture.
double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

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
      const std::string name = screenshot_name();
      const std::string error = write_png(name, picture_);
      if (error.empty())
        std::fprintf(stderr, "stormharbour: saved %s\n", name.c_str());
      else
        std::fprintf(stderr, "stormharbour: %s\n", error.c_str());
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
    const auto wall_start = std::chrono::steady_clock::now();
    const std::clock_t cpu_start = std::clock();
    const double foreground_start = thread_seconds();
    if (audio) audio->start([&session](int16_t* stereo, size_t count) { session->render_audio(stereo, count); });
    exit_code = machine->run(intro_main);
    audio.reset();
    for (const std::string& problem : session->finish()) {
      std::fprintf(stderr, "stormharbour: %s\n", problem.c_str());
      exit_code = 1;
    }
    if (options.stats) {
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
      const double cpu = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
      const double foreground = thread_seconds() - foreground_start;
      auto share = [wall](double seconds) { return wall > 0 ? 100.0 * seconds / wall : 0.0; };
      std::fprintf(stderr,
                   "stormharbour: %ld frames, %llu ticks in %.2f s; processor time %.2f s (%.1f%% of a core), "
                   "of it the foreground %.2f s (%.1f%%)\n",
                   frames, static_cast<unsigned long long>(machine->ticks_delivered()), wall, cpu, share(cpu),
                   foreground, share(foreground));
    }
  }
  SDL_Quit();
  return exit_code;
}

}  // namespace host
