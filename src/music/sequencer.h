// The sequencer: four byte-coded tracks, advanced once per timer tick.
#pragma once

void music_tick();
