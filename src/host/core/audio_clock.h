// The audio kind of clock (clock.h): the backend's sound output pulls the
// sound (IntroRun::render_audio), which delivers every tick at its sample;
// the program waits until a tick has come since it last looked, handling
// the backend's events meanwhile.
#pragma once

#include <chrono>
#include <cstdint>

#include "host/core/clock.h"
#include "host/core/idler.h"

namespace host {

class AudioClock : public Clock {
 public:
  explicit AudioClock(Idler& idler) : idler_(idler) {}
  ClockKind kind() const override { return ClockKind::kAudio; }
  void wait(emulated::Machine& machine) override;
  // From the audio thread, after each buffer of sound.
  void rendered() { idler_.wake(); }

 private:
  Idler& idler_;
  uint64_t ticks_seen_ = 0;
};

}  // namespace host
