#include "effects/typewriter.h"

#include "pc/program_variable.h"

PROGRAM_VARIABLE WriterStateRecord WriterState = {};

// Scaffolding until the typewriter lands.
void writer_step() {}
