#include "music/sequencer.h"

#include "music/mpu401_output.h"
#include "music/opl2_output.h"

namespace {

constexpr uint8_t kLowestNote = 13;  // C sharp of block 0

// A note event: the chip's key-off at once, maybe an instrument, then pitch
// and level into the shadow and the note to the MIDI device.
uint16_t play_note(const uint8_t* song, uint16_t position, uint8_t event) {
  const uint8_t channel = note_channel(event);
  const uint8_t instrument = note_instrument(event);
  opl_write(static_cast<uint8_t>(kOplKeyBlock + channel), 0);
  if (instrument != 0) opl_set_instrument(channel, static_cast<uint8_t>(instrument - 1));

  const uint8_t note_byte = song[position++];
  const uint8_t note = static_cast<uint8_t>(note_byte & kNoteNumberMask);
  const uint8_t d = static_cast<uint8_t>(note - kLowestNote);
  const uint8_t block = static_cast<uint8_t>(d / 12);
  const uint16_t f_number = FNumberTable[d % 12];
  OplShadow[kOplFNumberLow + channel] = static_cast<uint8_t>(f_number);
  OplShadow[kOplKeyBlock + channel] = static_cast<uint8_t>(kOplKeyOn | (block << 2) | (f_number >> 8));

  if (note_byte & kNoteHasVelocity) {
    const uint8_t velocity = song[position++];
    const ChannelSlotRecord& slots = ChannelSlotTable[channel];
    const uint8_t level = static_cast<uint8_t>(((velocity * slots.loudness) >> 8) ^ kOplLevelMask);
    uint8_t& carrier_level = OplShadow[kOplLevel + slots.carrier_slot];
    carrier_level = static_cast<uint8_t>((carrier_level & kOplKeyScaleMask) | (level & kOplLevelMask));
  }
  midi_play_note(channel, note);
  return position;
}

// Reads the track's events up to and including its next delay.
void read_track(const uint8_t* song, TrackStateRecord& track) {
  uint16_t position = track.position;
  for (;;) {
    const uint8_t event = song[position++];
    if (is_note_event(event)) {
      position = play_note(song, position, event);
    } else if (is_key_off_event(event)) {
      // Channels 9 to 15 name registers whose key-on bit is never set.
      OplShadow[kOplKeyBlock + (event & 0x0F)] &= static_cast<uint8_t>(~kOplKeyOn);
    } else if (is_short_delay(event)) {
      track.countdown = short_delay_ticks(event);
      break;
    } else if (is_long_delay(event)) {
      const uint8_t low = song[position++];
      track.countdown = long_delay_ticks(event, low);
      break;
    } else {
      position = track.loop_position;
    }
  }
  track.position = position;
}

}  // namespace

void music_tick_over(const uint8_t* song) {
  for (TrackStateRecord& track : TrackState)
    if (--track.countdown == 0) read_track(song, track);
  opl_flush();
}

void music_tick() { music_tick_over(SongData); }
