// The song's General MIDI side, through an MPU-401 in UART mode. Every wait
// on the interface is bounded, and after the first time-out no wait happens
// again for the rest of the run.
#pragma once

#include <stdint.h>

void mpu_reset();
void midi_program_change(uint8_t channel, uint8_t program);
void midi_play_note(uint8_t channel, uint8_t note);
