#include "music/opl2_output.h"

// Scaffolding until the OPL2 output lands.
void opl_silence() {}
void music_init() {}
