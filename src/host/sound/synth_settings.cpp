/*
 * Turns the mix's pitch and volume constants into MIDI messages that can be sent again whenever a
 * reset undoes them.
 */
#include "host/sound/synth_settings.h"

#include <algorithm>
#include <cmath>

#include "host/sound/mix_levels.h"

namespace host::sound {

namespace {
constexpr uint8_t kSystemReset = 0xFF;
constexpr uint8_t kChannelVolume = 7;
}  // namespace

std::vector<std::vector<uint8_t>> synth_setting_messages() {
  // Universal real-time, all devices, tuning standard, octave tuning
  // (one-byte form), channels 15-14, 13-7, 6-0.
  std::vector<uint8_t> tuning = {0xF0, 0x7F, 0x7F, 0x08, 0x08, 0x03, 0x7F, 0x7F};
  // 64 means no change and each step is one cent: -3.4 cents rounds to -3 and gives 61. The clamp
  // keeps the result a 7-bit data byte.
  for (const double cents : kFmPitchCents)
    tuning.push_back(static_cast<uint8_t>(std::clamp(64.0 + std::floor(cents + 0.5), 0.0, 127.0)));
  tuning.push_back(0xF7);
  std::vector<std::vector<uint8_t>> messages = {tuning};
  // Channels count from 0 here, so channel 3 gets status byte 0xB3.
  for (const int channel : kLeadMidiChannels)
    messages.push_back({static_cast<uint8_t>(0xB0 + channel), kChannelVolume, static_cast<uint8_t>(kLeadMidiVolume)});
  return messages;
}

bool resets_synth_settings(std::span<const uint8_t> message) { return !message.empty() && message[0] == kSystemReset; }

}  // namespace host::sound
