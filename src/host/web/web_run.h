// The page backend: one run of the intro in a web page, on the host's core
// (host/core/intro_run.h). Two ways to run:
//  - the virtual clock of the still and sound modes (?frames=N): exactly one
//    tick per frame wait, as fast as the machine allows, halted after frame
//    N or, with a key pressed during frame N, at the program's end; its
//    picture and sound are kept for the page's links;
//  - the live run inside the page's audio rendering: an audio clock whose
//    wait pauses the foreground (page_clock.h); the audio worklet lets time
//    run by rendering the sound, each tick at its exact sample, and resumes
//    the foreground; each frame goes to the page's canvas.
// The page's entries: its OPL core and synthesizer (page_sound_tables.h),
// its outputs kept in memory (page_outputs.h), no files, no threads, and a
// program that ends by pausing for good (page_exit.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/intro_run.h"
#include "host/web/page_outputs.h"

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
  ~WebRun();

  // Runs the intro until the foreground pauses; called again to resume it.
  void run();
  // Live: renders `frames` frames of sound, letting the machine's time run.
  const int16_t* render_sound(size_t frames);
  bool press_key(uint8_t scan_code, uint8_t character);

  long frames_shown() const { return run_->frames(); }
  uint64_t ticks() const { return run_->ticks(); }
  uint32_t sample_rate() const { return run_->sample_rate(); }
  PageDownloads& downloads() { return downloads_; }

 private:
  class Canvas;
  class PausingClock;
  class PausingExit;

  RunConfig config_;
  PageDownloads downloads_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Presenter> canvas_;
  std::unique_ptr<IntroRun> run_;
  std::vector<int16_t> block_;
};

}  // namespace host::web
