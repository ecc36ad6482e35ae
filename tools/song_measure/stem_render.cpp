#include "host/sound/native/native_sound_tables.h"
#include "stem_render.h"

#include <cstdio>

#include "host/core/sound_devices.h"
#include "host/sound/midi_decoder.h"
#include "host/sound/sample_clock.h"

namespace song_measure {

namespace {

// A channel is left silent by clearing the key-on bit of its 0xB0 writes:
// every write still reaches the chip, so the core's write buffer spaces
// the others' writes as in the whole mix and the stems add up to it
// sample for sample.
uint8_t opl_value(uint8_t reg, uint8_t value, const std::bitset<16>& channels) {
  if (reg < 0xB0 || reg > 0xB8 || channels.test(reg - 0xB0)) return value;
  return static_cast<uint8_t>(value & 0xDF);
}

// Channel messages of the silent channels are dropped; system messages
// (the reset) reach the synthesizer.
bool midi_message_wanted(std::span<const uint8_t> message, const std::bitset<16>& channels) {
  if (message.empty() || message[0] >= 0xF0) return true;
  return channels.test(message[0] & 0x0F);
}

}  // namespace

std::vector<int16_t> render_stem(const SongRecording& recording, const StemChoice& choice,
                                 const host::Options& options) {
  host::Options stem_options = options;
  if (!choice.midi) stem_options.midi_target = "none";
  std::vector<std::string> messages;
  auto engine = host::make_sound_engine(stem_options, host::sound::native_sound_tables(), messages);
  for (const auto& message : messages) std::fprintf(stderr, "song_stems: %s\n", message.c_str());

  const uint32_t rate = engine->rate();
  const uint64_t frames = host::sound::sample_at(recording.end, rate);
  std::vector<int16_t> out(2 * frames);
  uint64_t done = 0;
  auto render_to = [&](uint64_t time) {
    const uint64_t until = std::min(host::sound::sample_at(time, rate), frames);
    if (until > done) {
      engine->render(out.data() + 2 * done, static_cast<size_t>(until - done));
      done = until;
    }
  };

  uint64_t message_time = 0;
  host::sound::MidiDecoder decoder([&](std::span<const uint8_t> message) {
    if (!midi_message_wanted(message, choice.channels)) return;
    for (uint8_t byte : message) engine->midi_byte(message_time, byte);
  });
  size_t o = 0;
  size_t m = 0;
  while (o < recording.opl.size() || m < recording.midi.size()) {
    const bool take_opl =
        m == recording.midi.size() || (o < recording.opl.size() && recording.opl[o].time <= recording.midi[m].time);
    if (take_opl) {
      const auto& write = recording.opl[o++];
      render_to(write.time);
      if (choice.fm) engine->opl_write(write.time, write.reg, opl_value(write.reg, write.value, choice.channels));
    } else {
      const auto& byte = recording.midi[m++];
      render_to(byte.time);
      message_time = byte.time;
      if (choice.midi) decoder.feed(byte.value);
    }
  }
  render_to(recording.end);
  return out;
}

}  // namespace song_measure
