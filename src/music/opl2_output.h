// The song's FM side: the OPL2 register file through a wanted and a written
// image, flushed once a tick.
#pragma once

#include <stdint.h>

void opl_silence();
void music_init();
