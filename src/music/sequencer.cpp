#include "music/sequencer.h"

// Scaffolding until the sequencer lands.
void music_tick() {}
