// How the intro's time passes: what happens when the program waits for its
// next tick. A backend chooses one of three kinds:
//  - virtual: time jumps to the next tick at once, as fast as the machine
//    allows (headless, the page's fixed-frame mode, tests, tools);
//  - audio: the sound output's callback renders the sound and delivers
//    each tick at its sample; the program waits until one has come (the
//    window with an audio device, the page's audio worklet);
//  - wall: the host's monotonic clock delivers the ticks that are due
//    (the window without an audio device).
#pragma once

#include "pc/emulated/machine.h"

namespace host {

enum class ClockKind { kVirtual, kAudio, kWall };

class Clock {
 public:
  virtual ~Clock() = default;
  virtual ClockKind kind() const = 0;
  // The program waits: returns once time has moved on, or when the
  // backend has had its events handled and the program should look again.
  virtual void wait(emulated::Machine& machine) = 0;
};

class VirtualClock : public Clock {
 public:
  ClockKind kind() const override { return ClockKind::kVirtual; }
  void wait(emulated::Machine& machine) override { machine.run_until_next_tick(); }
};

}  // namespace host
