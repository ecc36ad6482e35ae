/*
 * Every draw made here advances the one shared RandomState, so callers take turns in a single
 * sequence.
 */
#include "effects/random.h"

#include "pc/program_variable.h"

PROGRAM_VARIABLE RandomStateRecord RandomState = {0x348B, 0x7F34, 0x32BF};

uint16_t random_next() { return random_next_in(RandomState); }
uint16_t random_column() { return random_column_in(RandomState); }
uint8_t random_direction() { return random_direction_in(RandomState); }
