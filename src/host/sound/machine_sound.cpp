/*
 * Splits the block at each machine tick, rendering up to the tick's sample before letting the
 * machine run it.
 */
#include "host/sound/machine_sound.h"

#include "host/sound/sample_clock.h"

namespace host::sound {

void render_machine_sound(emulated::Machine& machine, SoundEngine& engine, int16_t* stereo, size_t frames) {
  const uint32_t rate = engine.rate();
  const uint64_t end = engine.rendered() + frames;
  for (;;) {
    const uint64_t tick = machine.next_tick_time();
    const uint64_t at = sample_at(tick, rate);
    // A tick on the end sample belongs to the next block.
    if (at >= end) break;
    // From sample 1000 with 512 frames, a tick at 1200 renders 200 frames first and leaves 312 for
    // the end.
    if (at > engine.rendered()) {
      const auto count = static_cast<size_t>(at - engine.rendered());
      engine.render(stereo, count);
      stereo += 2 * count;
    }
    machine.advance_to(tick);
  }
  engine.render(stereo, static_cast<size_t>(end - engine.rendered()));
  machine.advance_to(first_time_of(end, rate));
}

}  // namespace host::sound
