// The sequencer: four byte-coded tracks, advanced once per timer tick.
#pragma once

#include <stdint.h>

#include "data/song.h"
#include "data/song_format.h"

// TrackState, one TrackStateRecord a track, lives in the board's block
// (data/song.h): it starts from the values stored with the song.

// OPL2 F-numbers of one octave, from C sharp up to C: entry k serves the
// note numbers n with (n - 13) mod 12 = k.
inline constexpr uint16_t FNumberTable[12] = {363, 385, 408, 432, 458, 485, 514, 544, 577, 611, 647, 686};

// One step of the sequencer over SongData, run by the timer interrupt.
void music_tick();
// The same step over other song bytes, with TrackState indexing into them.
void music_tick_over(const uint8_t* song);
