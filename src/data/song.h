// The song: four byte-coded tracks back to back (events as the sequencer
// reads them), and each track's place in them. The board's; the built-in
// board's song, compiled from data/song/score.txt, has the figures below.
#pragma once

#include <stdint.h>

#include "data/board_block.h"

constexpr uint8_t kTrackCount = kBoardTrackCount;
constexpr uint16_t kSongDataSize = 7865;
inline constexpr uint16_t TrackStart[kTrackCount] = {0, 2295, 3672, 6488};
constexpr uint16_t kSongPeriod = 9795;

inline constexpr auto& SongData = Board.song_data;
inline constexpr auto& TrackState = Board.track_state;
