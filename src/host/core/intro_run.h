// One run of the intro: the one contract between the core and a backend.
//
// The run owns the emulated PC and the session (the sound devices and the
// outputs), installs the machine's hooks once and defines a frame once: a
// frame ends with the program's look at the keyboard buffer, which its frame
// loop makes once a frame; its picture is shown at the program's next wait;
// the last picture comes before the program leaves graphics mode.
//
// A backend chooses a clock (clock.h: virtual, audio or wall) and a
// presenter (presenter.h; none for a headless run), hands in keys, and
// runs:
//
//   auto run = IntroRun::open(std::move(setup), error);   // options, tables, clock, presenter
//   run->stop_after(frames);                                // optional
//   const int exit_code = run->run();                       // the whole intro
//   for (auto& problem : run->finish()) ...                 // every output written
//
// With an audio clock the backend's audio output calls render_audio() for
// each buffer; that delivers the ticks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/core/clock.h"
#include "host/core/frame.h"
#include "host/core/options.h"
#include "host/core/output.h"
#include "host/core/output_kind.h"
#include "host/core/presenter.h"
#include "host/sound/sound_tables.h"
#include "pc/emulated/machine.h"
#include "pc/emulated/program_exit.h"

namespace host {

class Session;

struct RunSetup {
  Options options;
  sound::SoundTables sound;
  // The outputs the options may name (file_outputs() natively), and the
  // backend's own, which it keeps (the page's downloads, a tool's streams).
  std::span<const OutputKind> outputs;
  std::vector<std::unique_ptr<Output>> own_outputs;
  Clock* clock = nullptr;
  Presenter* presenter = nullptr;
  // What DOS prints, in UTF-8; empty: nowhere.
  std::function<void(const std::string&)> console;
  // The time the PC's real-time clock shows; empty: the machine's at rest.
  std::function<emulated::ClockTime()> wall_clock;
  // How the program is left at its end; empty: the native long jump.
  std::unique_ptr<emulated::ProgramExit> program_exit;
  // A virtual clock may render the General MIDI part on a thread of its own.
  bool sound_threads = true;
  // Stop signals (stop_signals.h) count as a key.
  bool take_stop_signals = false;
  // The program that runs on the machine; nullptr: the intro. A test may
  // run a routine of its own through the same session.
  void (*program)() = nullptr;
  // The program's segment and display, for tests of the machine checks.
  uint16_t program_segment = 0x0F3C;
  uint8_t display_code = 0x08;
};

// How a run that reaches its last frame ends: with a key pressed during
// that frame (the intro shuts down, prints its closing text and exits), or
// halted at once after it (the picture stays as that frame left it).
enum class StopBy { kKey, kHalt };

class IntroRun {
 public:
  // Makes the sound devices, the machine and the outputs. A device that
  // cannot be had gets a one-line message on stderr and the run goes on
  // without it; an output that cannot be made returns nothing with a
  // one-line `error`: the run should not start.
  static std::unique_ptr<IntroRun> open(RunSetup setup, std::string& error);
  ~IntroRun();
  IntroRun(const IntroRun&) = delete;
  IntroRun& operator=(const IntroRun&) = delete;

  void stop_after(long frames, StopBy how = StopBy::kKey);
  // Called at the end of every frame and with the last picture.
  void on_frame(std::function<void(const Frame& frame)> observer) { observer_ = std::move(observer); }

  // Runs the intro to its end. Returns its exit code, or emulated::kHalted.
  int run();
  // The rest of the sound, then every output; what went wrong, one line
  // each. run() does not call it: a backend may still want its sound.
  std::vector<std::string> finish();

  // A keystroke as the BIOS stores it; from any thread.
  bool press_key(uint8_t scan_code, uint8_t character);
  // A key that ends the run (closing the window, a stop signal).
  void press_any_key();

  // With an audio clock, for the backend's audio output: the next `frames`
  // frames of sound; the machine's time runs with them.
  void render_audio(int16_t* stereo, size_t frames);
  uint32_t sample_rate() const;

  long frames() const { return frames_; }
  uint64_t ticks() const { return machine_->ticks_delivered(); }
  const emulated::Machine& machine() const { return *machine_; }
  // For tests and tools that look at the hardware.
  emulated::Machine& machine() { return *machine_; }

 private:
  explicit IntroRun(RunSetup setup);
  void keyboard_look();
  void idle();
  void mode_set();
  void last_picture();
  const emulated::Picture& rendered();

  RunSetup setup_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<emulated::Machine> machine_;
  std::unique_ptr<emulated::Picture> picture_;
  std::function<void(const Frame&)> observer_;
  long frames_ = 0;
  long presented_ = 0;
  long rendered_frame_ = -1;
  long stop_frame_ = 0;
  StopBy stop_by_ = StopBy::kKey;
  bool halting_ = false;
  bool ended_ = false;
};

}  // namespace host
