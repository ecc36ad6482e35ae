// How a General MIDI synthesizer is set to sound as the mix wants it: tuned
// to the FM chip's pitch (mix_levels.h), the lead's channels at their own
// volume, and both given again after a message that takes them away. The
// native FluidSynth and the page's synthesizer follow the same settings.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace host::sound {

// The settings as MIDI messages: a MIDI Tuning Standard octave tuning
// (one-byte form, all 16 channels; the nearest cent), then Control Change 7
// on each of the lead's channels.
std::vector<std::vector<uint8_t>> synth_setting_messages();

// Whether a message takes the settings away: a System Reset.
bool resets_synth_settings(std::span<const uint8_t> message);

}  // namespace host::sound
