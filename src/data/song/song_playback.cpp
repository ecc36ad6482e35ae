#include "song_playback.h"

#include <algorithm>

namespace song {

namespace {

void play_track(const std::vector<uint8_t>& bytes, size_t start, size_t end, uint32_t ticks,
                std::vector<PlayedNote>& out) {
  uint32_t now = 0;
  size_t at = start;
  bool delayed_since_loop = false;
  while (now < ticks && at < end) {
    const uint8_t event = bytes[at];
    if (event <= 0x8F) {
      if (at + 1 >= end) return;
      const uint8_t note = bytes[at + 1];
      out.push_back({now, static_cast<uint8_t>(event >> 4), static_cast<uint8_t>(event & 0x0F),
                     static_cast<uint8_t>(note & 0x7F)});
      at += (note & 0x80) ? 3 : 2;
    } else if (event <= 0x9F) {
      ++at;
    } else if (event >= 0xD0 && event <= 0xDF) {
      now += ((event & 0x0Fu) + 1) * 5;
      delayed_since_loop = true;
      ++at;
    } else if (event >= 0xE0 && event <= 0xEF) {
      if (at + 1 >= end) return;
      now += ((event & 0x0Fu) * 256 + bytes[at + 1] + 1) * 5;
      delayed_since_loop = true;
      at += 2;
    } else {
      if (!delayed_since_loop) return;  // a track without delays would never let time pass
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
  std::stable_sort(notes.begin(), notes.end(),
                   [](const PlayedNote& x, const PlayedNote& y) { return x.tick < y.tick; });
  return notes;
}

}  // namespace song
