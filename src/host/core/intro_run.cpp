#include "host/core/intro_run.h"

#include "board/board_install.h"
#include "frame/entry.h"
#include "host/core/session.h"
#include "host/core/stop_signals.h"
#include "intro_facts.h"

namespace host {

IntroRun::IntroRun(RunSetup setup) : setup_(std::move(setup)), picture_(std::make_unique<emulated::Picture>()) {}

IntroRun::~IntroRun() {
  // The machine may still deliver a tick from an audio thread that is being
  // stopped: it hears nobody from here on.
  if (machine_) machine_->set_device_listener(nullptr);
}

std::unique_ptr<IntroRun> IntroRun::open(RunSetup setup, std::string& error) {
  std::unique_ptr<IntroRun> run(new IntroRun(std::move(setup)));
  RunSetup& s = run->setup_;
  const Options& options = s.options;

  bool keep_sound = false;
  bool own_takes_midi = false;
  for (const OutputKind& kind : s.outputs)
    if (!(options.*kind.field).empty() && kind.keeps_sound(options)) keep_sound = true;
  for (const auto& output : s.own_outputs) {
    keep_sound = keep_sound || output->wants_sound();
    own_takes_midi = own_takes_midi || output->takes_midi();
  }
  const SoundDrive drive = s.clock->kind() == ClockKind::kAudio ? SoundDrive::kAudioStream : SoundDrive::kMachineTime;
  run->session_ = std::make_unique<Session>(options, s.sound, drive, keep_sound, s.sound_threads);

  emulated::MachineSetup machine;
  machine.mpu401 = run->session_->mpu_fitted(options, own_takes_midi);
  machine.program_segment = s.program_segment;
  machine.display_code = s.display_code;
  machine.console = s.console;
  machine.wall_clock = s.wall_clock;
  run->machine_ = std::make_unique<emulated::Machine>(std::move(machine), std::move(s.program_exit));

  // A run of a given length ends after its last frame, a few ticks after
  // the frame's own.
  constexpr long kTicksAfterTheLastFrame = 50;
  std::optional<uint64_t> run_length;
  if (options.frames) run_length = uint64_t(*options.frames + kTicksAfterTheLastFrame) * intro_facts::kTimerDivisor;
  // The song of the board in the program image: the built-in one's, or a
  // board's own (board/board_install.h).
  if (!run->session_->make_outputs(options, s.outputs, std::move(s.own_outputs), *run->machine_,
                                   board::installed_song_period(), run_length, error))
    return nullptr;
  run->machine_->set_device_listener(run->session_.get());
  IntroRun* const self = run.get();
  run->machine_->set_events({[self] { self->idle(); }, [self] { self->keyboard_look(); },
                             [self](uint8_t) { self->mode_set(); }});
  return run;
}

void IntroRun::stop_after(long frames, StopBy how) {
  stop_frame_ = frames;
  stop_by_ = how;
}

int IntroRun::run() { return machine_->run(setup_.program ? setup_.program : intro_main); }

std::vector<std::string> IntroRun::finish() { return session_->finish(machine_->now()); }

bool IntroRun::press_key(uint8_t scan_code, uint8_t character) { return machine_->press_key(scan_code, character); }

void IntroRun::press_any_key() { press_key(emulated::kScanEscape, 0x1B); }

void IntroRun::render_audio(int16_t* stereo, size_t frames) { session_->render_audio(*machine_, stereo, frames); }

uint32_t IntroRun::sample_rate() const { return session_->rate(); }

// The frame loop looks at the keyboard buffer once a frame, after drawing:
// frame k ends with the k-th look, and a key pressed now ends the run after
// exactly that frame.
void IntroRun::keyboard_look() {
  ++frames_;
  if (stop_frame_ != 0 && frames_ == stop_frame_) {
    if (stop_by_ == StopBy::kKey)
      press_any_key();
    else
      halting_ = true;
  }
  if (setup_.take_stop_signals && take_stop_request()) press_any_key();
  if (observer_) observer_({frames_, machine_->now(), false});
}

// The program waits for its next tick: the frame it has just finished is
// shown, and the outputs that keep every picture see the one that stands.
void IntroRun::idle() {
  if (machine_->in_graphics_mode()) {
    if (halting_) {
      last_picture();
      machine_->halt();
    }
    if (setup_.presenter && frames_ != presented_) {
      setup_.presenter->show({frames_, machine_->now(), false}, rendered());
      presented_ = frames_;
    }
    if (session_->pictures() == PicturesWanted::kEvery) session_->picture({frames_, machine_->now(), false}, rendered());
  }
  if (setup_.take_stop_signals && take_stop_request()) press_any_key();
  setup_.clock->wait(*machine_);
}

void IntroRun::mode_set() {
  if (machine_->in_graphics_mode()) last_picture();
}

void IntroRun::last_picture() {
  if (ended_) return;
  ended_ = true;
  const Frame last{frames_, machine_->now(), true};
  if (observer_) observer_(last);
  if (session_->pictures() != PicturesWanted::kNone) {
    rendered_frame_ = -1;
    session_->picture(last, rendered());
  }
  if (setup_.presenter) setup_.presenter->hide();
}

// Between two frames the program draws nothing: one picture serves a
// frame's every wait.
const emulated::Picture& IntroRun::rendered() {
  if (rendered_frame_ != frames_) {
    machine_->render(*picture_);
    rendered_frame_ = frames_;
  }
  return *picture_;
}

}  // namespace host
