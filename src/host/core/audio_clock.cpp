#include "host/core/audio_clock.h"

namespace host {

namespace {
// Without a wake (a stalled audio device) the program still looks again, so
// that a key or a stop request is taken.
constexpr auto kLongestWait = std::chrono::milliseconds(100);
}  // namespace

void AudioClock::wait(emulated::Machine& machine) {
  if (machine.ticks_delivered() == ticks_seen_) idler_.idle_until(std::chrono::steady_clock::now() + kLongestWait);
  ticks_seen_ = machine.ticks_delivered();
}

}  // namespace host
