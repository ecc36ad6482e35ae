#include "host/web/web_run.h"

#include <ctime>
#include <mutex>

#include "frame/entry.h"
#include "host/web/js_imports.h"

namespace host::web {

WebRun::WebRun(const RunConfig& config)
    : config_(config),
      machine_(std::make_unique<emulated::Machine>()),
      picture_(std::make_unique<emulated::Picture>()) {
  emulated::Machine& machine = *machine_;
  machine.host.console = [](const std::string& text) { web_console(text.data(), text.size()); };
  machine.host.wall_clock = [] {
    // The C library of a page without its JavaScript runtime knows no time
    // zone: the clock shows UTC.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return emulated::ClockTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec};
  };

  // The page's options: its one OPL core, its synthesizer or none, and in
  // the still and sound modes a screenshot and a WAV kept for its links.
  Options options;
  options.opl_core = "nuked";
  options.midi_target = config.midi ? "synth" : "none";
  if (!config.live) {
    options.frames = config.frames;
    options.screenshot = "picture.png";
    if (config.sound) options.wav = "sound.wav";
  }
  std::string error;
  session_ = Session::open(options, machine, config.live ? SoundDrive::kAudioStream : SoundDrive::kMachineTime, error);

  // Frame k ends with the k-th look at the keyboard buffer.
  machine.host.keyboard_poll = [this] {
    if (++polls_ != config_.frames || config_.live) return;
    if (config_.key)
      machine_->keyboard.press(emulated::kScanEscape, 0x1B);
    else
      stopping_ = true;
  };
  if (config.live) {
    machine.host.idle = [this] { wait_live(); };
  } else {
    machine.host.idle = [this] {
      if (stopping_) {
        frame_ended(true);
        stop_here();
      }
      frame_ended(false);
      machine_->run_until_next_tick();
    };
    machine.host.before_mode_set = [this](uint8_t) { frame_ended(true); };
  }
}

void WebRun::run() {
  // The first call starts the program; later calls resume the paused
  // foreground, which the page does by rewinding into this same call.
  machine_->run(intro_main);
}

void WebRun::frame_ended(bool last) {
  if (!machine_->in_graphics_mode()) return;
  const PicturesWanted wanted = session_->pictures();
  if (wanted == PicturesWanted::kNone || (wanted == PicturesWanted::kLast && !last)) return;
  machine_->vga.render(*picture_);
  session_->picture({polls_, machine_->now(), last}, *picture_);
}

void WebRun::wait_live() {
  // The first look at the clock after a frame shows that frame.
  if (presented_ != polls_ && machine_->in_graphics_mode()) {
    presented_ = polls_;
    machine_->vga.render(*picture_);
    web_picture(picture_->pixels.data(), picture_->palette.front().data());
  }
  web_pause();
}

const int16_t* WebRun::render_sound(size_t frames) {
  block_.resize(2 * frames);
  session_->render_audio(block_.data(), frames);
  return block_.data();
}

bool WebRun::press_key(uint8_t scan_code, uint8_t character) {
  std::lock_guard<std::recursive_mutex> hold(machine_->lock);
  return machine_->keyboard.press(scan_code, character);
}

void WebRun::ended() {
  program_ended_ = true;
  stop_here();
}

void WebRun::stop_here() {
  // The live run's sound goes on after the program (the synthesizer's
  // release); the still and sound modes end here.
  if (!config_.live) session_->finish();
  web_stopped(program_ended_ ? 1 : 0);
  // The page never resumes a stopped run: the foreground stays paused here.
  for (;;) web_pause();
}

}  // namespace host::web
