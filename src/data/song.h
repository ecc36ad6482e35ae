// The song: four byte-coded tracks back to back (events as the sequencer
// reads them), packed from data/song/ at build time.
#pragma once

#include <stdint.h>

constexpr uint8_t kTrackCount = 4;
constexpr uint16_t kSongDataSize = 7865;
inline constexpr uint16_t TrackStart[kTrackCount] = {0, 2295, 3672, 6488};

extern const uint8_t SongData[kSongDataSize];
