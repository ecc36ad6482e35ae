#include "host/web/web_run.h"

#include "host/core/local_time.h"
#include "host/web/js_imports.h"
#include "host/web/page_sound_tables.h"

namespace host::web {

// Each frame on the page's canvas.
class WebRun::Canvas : public Presenter {
 public:
  void show(const Frame&, const emulated::Picture& picture) override {
    web_picture(picture.pixels.data(), picture.palette.front().data());
  }
};

// The audio kind of clock for a page: the foreground pauses at every wait,
// and the audio worklet resumes it once its sound has delivered a tick.
class WebRun::PausingClock : public Clock {
 public:
  ClockKind kind() const override { return ClockKind::kAudio; }
  void wait(emulated::Machine&) override { web_pause(); }
};

// A page's program never returns from its end: the foreground pauses for
// good there, which keeps the build free of the exception machinery a long
// jump needs in WebAssembly. The still and sound modes finish their
// outputs first; the live run's sound goes on (the synthesizer's release).
class WebRun::PausingExit : public emulated::ProgramExit {
 public:
  explicit PausingExit(WebRun& web) : web_(web) {}
  void enter(void (*entry)()) override { entry(); }
  [[noreturn]] void leave(int exit_code) override {
    if (!web_.config_.live) web_.run_->finish();
    web_stopped(exit_code == emulated::kHalted ? 0 : 1);
    for (;;) web_pause();
  }

 private:
  WebRun& web_;
};

WebRun::WebRun(const RunConfig& config) : config_(config) {
  RunSetup setup;
  setup.options.midi_target = config.midi ? "synth" : "none";
  setup.sound = {sound::page_opl_cores(), sound::page_midi_targets()};
  if (config.live) {
    clock_ = std::make_unique<PausingClock>();
    canvas_ = std::make_unique<Canvas>();
  } else {
    clock_ = std::make_unique<VirtualClock>();
    setup.own_outputs.push_back(make_page_picture(downloads_));
    if (config.sound) setup.own_outputs.push_back(make_page_sound(downloads_));
  }
  setup.clock = clock_.get();
  setup.presenter = canvas_.get();
  setup.console = [](const std::string& text) { web_console(text.data(), text.size()); };
  setup.wall_clock = local_clock_time;
  setup.program_exit = std::make_unique<PausingExit>(*this);
  // A page has no threads.
  setup.sound_threads = false;
  std::string error;
  run_ = IntroRun::open(std::move(setup), error);
  if (!config.live) run_->stop_after(config.frames, config.key ? StopBy::kKey : StopBy::kHalt);
}

WebRun::~WebRun() = default;

// The first call starts the program; later calls resume the paused
// foreground, which the page does by rewinding into this same call.
void WebRun::run() { run_->run(); }

const int16_t* WebRun::render_sound(size_t frames) {
  block_.resize(2 * frames);
  run_->render_audio(block_.data(), frames);
  return block_.data();
}

bool WebRun::press_key(uint8_t scan_code, uint8_t character) { return run_->press_key(scan_code, character); }

}  // namespace host::web
