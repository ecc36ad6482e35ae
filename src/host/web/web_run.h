// One run of the intro in a web page, on the host's core (core/session.h):
// the emulated PC, its session and the picture. Two ways to run:
//  - the virtual clock of the still and sound modes (?frames=N): exactly one
//    tick per frame wait, as fast as the machine allows, stopping after
//    frame N or, with a key pressed during frame N, at the program's end;
//  - the live run inside the page's audio rendering: the foreground pauses
//    at every frame wait, and the audio worklet lets time run by rendering
//    the sound, each tick at its exact sample, then resumes the foreground.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/session.h"
#include "pc/emulated/machine.h"

namespace host::web {

struct RunConfig {
  bool live = false;
  long frames = 0;     // still and sound modes: the last frame
  bool key = false;    // press a key during the last frame
  bool sound = false;  // still and sound modes: keep the mixed sound
  bool midi = true;    // a General MIDI synthesizer behind the MPU-401
};

class WebRun {
 public:
  explicit WebRun(const RunConfig& config);

  // Runs the intro until the foreground pauses; called again to resume it.
  void run();
  // Live: renders `frames` frames of sound, letting the machine's time run.
  const int16_t* render_sound(size_t frames);
  bool press_key(uint8_t scan_code, uint8_t character);
  // Called by the program's exit through DOS.
  [[noreturn]] void ended();

  long frames_shown() const { return polls_; }
  uint64_t ticks() const { return machine_->ticks_delivered(); }

 private:
  void frame_ended(bool last);
  void wait_live();
  [[noreturn]] void stop_here();

  RunConfig config_;
  std::unique_ptr<emulated::Machine> machine_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<emulated::Picture> picture_;
  std::vector<int16_t> block_;
  long polls_ = 0;
  long presented_ = -1;
  bool stopping_ = false;
  bool program_ended_ = false;
};

}  // namespace host::web
