/*
 * Checks the song's playback and its export to MIDI by comparing both with figures worked out by
 * hand. One test turns three notes into a file and splits that file back into timed messages; the
 * others play track bytes for a given number of ticks, first a tiny loop and then the whole song.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "data/song.h"
#include "midi_file.h"
#include "song_playback.h"

namespace {

using Bytes = std::vector<uint8_t>;

// (absolute tick, message) of a format-0 file, after checking its header.
std::vector<std::pair<uint32_t, Bytes>> events_of(const Bytes& file) {
  const Bytes header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 40, 'M', 'T', 'r', 'k'};
  EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
  const size_t length = (size_t{file[18]} << 24) | (size_t{file[19]} << 16) | (size_t{file[20]} << 8) | file[21];
  // The 22 bytes are the 14-byte file header plus the track's tag and length field, so nothing may
  // follow the single track.
  EXPECT_EQ(length + 22, file.size());
  std::vector<std::pair<uint32_t, Bytes>> events;
  uint32_t now = 0;
  for (size_t at = 22; at < file.size();) {
    uint32_t delta = 0;
    uint8_t byte = 0;
    do {
      byte = file[at++];
      // Seven bits a byte, high bits first, until a byte below 0x80: 0x81 0x00 gives 128.
      delta = (delta << 7) | (byte & 0x7F);
    } while (byte & 0x80);
    now += delta;
    const uint8_t status = file[at];
    // A meta event is status, type, a one-byte length and its data, so the tempo takes 3 + 3 = 6
    // bytes.
    const size_t size = status == 0xFF ? 3u + file[at + 2] : ((status & 0xF0) == 0xC0 ? 2u : 3u);
    events.emplace_back(now, Bytes(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + size)));
    at += size;
  }
  return events;
}

TEST(SongMidi, ProgramsNotesAndNoteOffsAtTheNextNote) {
  // Instrument 0 brings no program change: note 41 follows 39 on channel 0 with only a note-off
  // between them.
  const std::vector<song::PlayedNote> notes = {{0, 0, 2, 39}, {10, 0, 0, 41}, {10, 6, 1, 82}};
  const std::vector<std::pair<uint32_t, Bytes>> expected = {
      {0, {0xFF, 0x51, 0x03, 0x0C, 0x35, 0x00}},  // 0.8 s a quarter of 40 ticks
      {0, {0xC0, 12}},
      {0, {0xC1, 117}},
      {0, {0xC2, 0}},
      {0, {0xC3, 32}},
      {0, {0xC0, 117}},
      {0, {0x90, 39, 127}},
      {10, {0x80, 39, 0}},
      {10, {0x90, 41, 127}},
      {10, {0xC6, 12}},
      {10, {0x96, 82, 127}},
      {30, {0x80, 41, 0}},
      {30, {0x86, 82, 0}},
      {30, {0xFF, 0x2F, 0x00}},
  };
  EXPECT_EQ(events_of(song::midi_file(notes, 30)), expected);
}

TEST(SongPlayback, FollowsTheLoopWithItsFirstEvents) {
  // Channel 0 gets instrument 2 and note 39, waits 10; note 41, waits 10; loop.
  const Bytes track = {0x02, 0xA7, 0xFE, 0xD1, 0x00, 0x29, 0xD1, 0xFF};
  // Each pass lasts 20 ticks, so 45 ticks hold two passes and the first note of a third.
  const auto notes = song::play_song(track, {0}, 45);
  ASSERT_EQ(notes.size(), 5u);
  const uint32_t ticks[] = {0, 10, 20, 30, 40};
  const uint8_t pitches[] = {39, 41, 39, 41, 39};
  const uint8_t instruments[] = {2, 0, 2, 0, 2};
  for (size_t at = 0; at < notes.size(); ++at) {
    EXPECT_EQ(notes[at].tick, ticks[at]);
    EXPECT_EQ(notes[at].note, pitches[at]);
    EXPECT_EQ(notes[at].instrument, instruments[at]);
  }
}

TEST(SongPlayback, TheSongPlaysEveryNoteOncePerPeriod) {
  const std::vector<uint16_t> starts(TrackStart, TrackStart + kTrackCount);
  const Bytes song(SongData, SongData + kSongDataSize);
  const auto one = song::play_song(song, starts, 9795);
  EXPECT_EQ(one.size(), 790u + 458 + 984 + 458);
  const auto two = song::play_song(song, starts, 2 * 9795);
  ASSERT_EQ(two.size(), 2 * one.size());
  // Stays at the maximum, failing the check below, if neither channel plays.
  uint32_t lead_entry = UINT32_MAX;
  for (const auto& note : one) {
    if (note.channel == 6 || note.channel == 7) lead_entry = std::min(lead_entry, note.tick);
  }
  EXPECT_EQ(lead_entry, 1280u);
}

}  // namespace
