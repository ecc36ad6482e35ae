// The song's General MIDI side, through an MPU-401 in UART mode. Every wait
// on the interface is bounded, and after the first time-out no wait happens
// again for the rest of the run.
#pragma once

#include <stdint.h>

// The status and command port; the data port is the one below it.
inline constexpr uint16_t MpuPort = 0x331;
inline constexpr uint16_t kMpuDataPort = MpuPort - 1;

// Status bits: set while the interface cannot take a byte, set while no byte
// waits to be read.
inline constexpr uint8_t kMpuBitCannotSend = 6;
inline constexpr uint8_t kMpuBitNothingToRead = 7;

inline constexpr uint8_t kMidiChannels = 9;

// Set by the first wait that gives up; nothing clears it.
extern bool MpuTimedOut;
// The note of each channel's last Note On, 0 for none.
extern uint8_t MidiLastNote[kMidiChannels];

// Polls the status port until `bit` reads 0, at most 255 times.
void mpu_wait(uint8_t bit);
void mpu_send(uint8_t byte);
void mpu_reset();
void midi_program_change(uint8_t channel, uint8_t program);
void midi_play_note(uint8_t channel, uint8_t note);
