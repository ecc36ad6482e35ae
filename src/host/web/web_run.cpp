#include "host/web/web_run.h"

#include <algorithm>

#include "frame/entry.h"
#include "host/core/options.h"
#include "host/core/sound_devices.h"
#include "host/sound/device_listeners.h"
#include "host/sound/machine_sound.h"
#include "host/sound/sample_clock.h"
#include "host/web/js_imports.h"

namespace host::web {

namespace {

constexpr uint8_t kGraphicsMode = 0x11;

}  // namespace

WebRun::WebRun(const RunConfig& config)
    : config_(config),
      machine_(std::make_unique<emulated::Machine>()),
      picture_(std::make_unique<emulated::Picture>()) {
  emulated::Machine& machine = *machine_;
  machine.console = [](const std::string& text) { web_console(text.data(), text.size()); };

  if (config.live || config.sound) {
    Options options;
    options.opl_core = "nuked";
    options.midi_target = config.midi ? "synth" : "none";
    std::vector<std::string> messages;
    engine_ = make_sound_engine(options, messages);
    sound::connect_sound(machine, *engine_);
  }
  if (!config.live && config.sound) {
    // As the native renderer's WAV: the sound is rendered as far as the
    // machine's time has gone whenever a device is written.
    const uint32_t rate = engine_->rate();
    sound::add_opl_listener(machine, [this, rate](uint64_t time, uint8_t, uint8_t) {
      keep_sound_to(sound::sample_at(time, rate));
    });
    sound::add_midi_listener(machine, [this, rate](uint64_t time, uint8_t) {
      keep_sound_to(sound::sample_at(time, rate));
    });
  }

  if (config.live) {
    machine.idle_handler = [this] { wait_live(); };
    machine.on_keyboard_poll = [this] { ++polls_; };
  } else {
    machine.idle_handler = [this] { wait_on_virtual_clock(); };
    machine.before_mode_set = [this](uint8_t) { keep_picture(); };
    // Frame k ends with the k-th look at the keyboard buffer.
    machine.on_keyboard_poll = [this] {
      if (++polls_ != config_.frames) return;
      if (config_.key)
        machine_->keyboard.press(emulated::kScanEscape, 0x1B);
      else
        stopping_ = true;
    };
  }
}

void WebRun::run() {
  // The first call starts the program; later calls resume the paused
  // foreground, which the page does by rewinding into this same call.
  machine_->run(intro_main);
}

void WebRun::keep_picture() {
  if (machine_->video_mode != kGraphicsMode) return;
  machine_->vga.render(*picture_);
  has_picture_ = true;
}

void WebRun::keep_sound_to(uint64_t sample) {
  block_.resize(2 * 4096);
  while (engine_->rendered() < sample) {
    const auto frames = static_cast<size_t>(std::min<uint64_t>(sample - engine_->rendered(), block_.size() / 2));
    engine_->render(block_.data(), frames);
    sound_.insert(sound_.end(), block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(2 * frames));
  }
}

void WebRun::wait_on_virtual_clock() {
  if (stopping_) {
    keep_picture();
    stop_here();
  }
  machine_->run_until_next_tick();
}

void WebRun::wait_live() {
  // The first look at the clock after a frame shows that frame.
  if (presented_ != polls_ && machine_->video_mode == kGraphicsMode) {
    presented_ = polls_;
    machine_->vga.render(*picture_);
    web_picture(picture_->pixels.data(), picture_->palette.front().data());
  }
  web_pause();
}

const int16_t* WebRun::render_sound(size_t frames) {
  block_.resize(2 * frames);
  sound::render_machine_sound(*machine_, *engine_, block_.data(), frames);
  return block_.data();
}

bool WebRun::press_key(uint8_t scan_code, uint8_t character) {
  std::lock_guard<std::recursive_mutex> hold(machine_->lock);
  return machine_->keyboard.press(scan_code, character);
}

void WebRun::ended() {
  if (!config_.live) keep_picture();
  program_ended_ = true;
  stop_here();
}

void WebRun::stop_here() {
  if (!config_.live && engine_) keep_sound_to(sound::sample_at(machine_->now(), engine_->rate()));
  finished_ = true;
  web_stopped(program_ended_ ? 1 : 0);
  // The page never resumes a finished run: the foreground stays paused here.
  for (;;) web_pause();
}

}  // namespace host::web
