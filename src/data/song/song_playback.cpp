/*
 * Steps through each track's bytes, letting delays move the time on and noting every note start,
 * until the asked time is reached. Tracks are played one by one from tick 0 and their notes merged
 * by tick afterwards. It works from the bytes alone, so it does not depend on the encoder's
 * events.
 */
#include "song_playback.h"

#include <algorithm>

#include "data/song_format.h"

namespace song {

namespace {

void play_track(const std::vector<uint8_t>& bytes, size_t start, size_t end, uint32_t ticks,
                std::vector<PlayedNote>& out) {
  uint32_t now = 0;
  size_t at = start;
  bool delayed_since_loop = false;
  while (now < ticks && at < end) {
    const uint8_t event = bytes[at];
    if (is_note_event(event)) {
      // An event cut off by the track's end stops the track, so bytes of the next one are not read
      // as its operands.
      if (at + 1 >= end) return;
      const uint8_t note = bytes[at + 1];
      out.push_back({now, note_channel(event), note_instrument(event), static_cast<uint8_t>(note & kNoteNumberMask)});
      at += (note & kNoteHasVelocity) ? 3 : 2;
    } else if (is_key_off_event(event)) {
      ++at;
    } else if (is_short_delay(event)) {
      now += short_delay_ticks(event);
      delayed_since_loop = true;
      ++at;
    } else if (is_long_delay(event)) {
      if (at + 1 >= end) return;
      now += long_delay_ticks(event, bytes[at + 1]);
      delayed_since_loop = true;
      at += 2;
    } else {
      if (!delayed_since_loop) return;  // a track without delays would never let time pass
      // Each pass must contain a delay of its own.
      delayed_since_loop = false;
      at = start;
    }
  }
}

}  // namespace

std::vector<PlayedNote> play_song(const std::vector<uint8_t>& bytes, const std::vector<uint16_t>& starts,
                                  uint32_t ticks) {
  std::vector<PlayedNote> notes;
  for (size_t track = 0; track < starts.size(); ++track) {
    const size_t end = track + 1 < starts.size() ? starts[track + 1] : bytes.size();
    play_track(bytes, starts[track], std::min(end, bytes.size()), ticks, notes);
  }
  // Stable, so notes on one tick keep track order and, within a track, the order of the bytes.
  std::stable_sort(notes.begin(), notes.end(),
                   [](const PlayedNote& x, const PlayedNote& y) { return x.tick < y.tick; });
  return notes;
}

}  // namespace song
