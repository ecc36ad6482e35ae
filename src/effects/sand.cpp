#include "effects/sand.h"

#include "pc/program_variable.h"

PROGRAM_VARIABLE GrainPoolRecord GrainPool = {};

// Scaffolding until the sand lands.
void sand_step() {}
