// The song's byte format: what the song packer writes, the sequencer reads,
// and the build's playback check and MIDI file follow. A track is a run of
// events, each an event byte and what follows it:
//   0x00-0x8F  a note: channel in the high nibble, instrument in the low
//              (1 to 15; 0 keeps the channel's), then the note number with
//              bit 7 set when a velocity byte follows
//   0x90-0x9F  key-off of the channel in the low nibble
//   0xD0-0xDF  a short delay of (low nibble + 1) units
//   0xE0-0xEF  a long delay of (low nibble * 256 + next byte + 1) units
//   anything else (the packer writes 0xFF): the loop, reading goes on at the
//              track's start
// A delay unit is kTicksPerDelayUnit timer ticks; a track reads events up
// to and including its next delay.
#pragma once

#include <stdint.h>

inline constexpr uint8_t kEventNoteLast = 0x8F;
inline constexpr uint8_t kEventKeyOff = 0x90;
inline constexpr uint8_t kEventKeyOffLast = 0x9F;
inline constexpr uint8_t kEventShortDelay = 0xD0;
inline constexpr uint8_t kEventLongDelay = 0xE0;
inline constexpr uint8_t kEventLoop = 0xFF;
inline constexpr uint8_t kNoteHasVelocity = 0x80;
inline constexpr uint8_t kNoteNumberMask = 0x7F;
inline constexpr uint8_t kTicksPerDelayUnit = 5;
// A short delay holds 1 to 16 units.
inline constexpr uint16_t kLongestShortDelayTicks = 16 * kTicksPerDelayUnit;

constexpr bool is_note_event(uint8_t event) { return event <= kEventNoteLast; }
constexpr bool is_key_off_event(uint8_t event) { return event >= kEventKeyOff && event <= kEventKeyOffLast; }
constexpr bool is_short_delay(uint8_t event) { return (event & 0xF0) == kEventShortDelay; }
constexpr bool is_long_delay(uint8_t event) { return (event & 0xF0) == kEventLongDelay; }

constexpr uint8_t note_channel(uint8_t event) { return static_cast<uint8_t>(event >> 4); }
constexpr uint8_t note_instrument(uint8_t event) { return static_cast<uint8_t>(event & 0x0F); }

// The ticks a delay waits: a short one from its event byte, a long one from
// its event byte and the byte after it.
constexpr uint16_t short_delay_ticks(uint8_t event) {
  return static_cast<uint16_t>(((event & 0x0F) + 1) * kTicksPerDelayUnit);
}
constexpr uint16_t long_delay_ticks(uint8_t event, uint8_t low) {
  return static_cast<uint16_t>(((event & 0x0F) * 256 + low + 1) * kTicksPerDelayUnit);
}
