#include "music/mpu401_output.h"

// Scaffolding until the MIDI output lands.
void mpu_reset() {}
void midi_program_change(uint8_t, uint8_t) {}
void midi_play_note(uint8_t, uint8_t) {}
