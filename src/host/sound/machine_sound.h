// The engine on a machine whose ticks come from the audio stream: the sound
// is rendered while the machine's time runs with it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/sound/sound_engine.h"
#include "pc/emulated/machine.h"

namespace host::sound {

// Sample 0 of the engine is machine time 0. For an audio callback: renders
// the next `frames` frames into `stereo` and lets the machine's time run by
// as much, delivering every tick that falls
// inside at its exact sample, so its writes sound from that sample on.
// Afterwards the machine's time is the first time of the next sample to be
// rendered. Call it with the machine held (Machine::hold).
void render_machine_sound(emulated::Machine& machine, SoundEngine& engine, int16_t* stereo, size_t frames);

}  // namespace host::sound
