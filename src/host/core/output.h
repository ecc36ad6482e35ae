// One thing a run records, made once from the options. The session hands
// every output the same events, whichever backend drives it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/core/frame.h"
#include "pc/emulated/vga.h"

namespace host {

enum class PicturesWanted { kNone, kLast, kEvery };

class Output {
 public:
  virtual ~Output() = default;

  virtual PicturesWanted pictures() const { return PicturesWanted::kNone; }
  virtual bool wants_sound() const { return false; }
  // A MIDI target of its own: the PC has an MPU-401 for it.
  virtual bool takes_midi() const { return false; }

  virtual void picture(const Frame& frame, const emulated::Picture& picture) { (void)frame, (void)picture; }
  // The mix, frame after frame from machine time 0 on. May come from the
  // audio thread.
  virtual void sound(const int16_t* stereo, size_t frames) { (void)stereo, (void)frames; }
  // What the two sound devices received.
  virtual void opl_write(uint64_t time, uint8_t reg, uint8_t value) { (void)time, (void)reg, (void)value; }
  virtual void midi_byte(uint64_t time, uint8_t value) { (void)time, (void)value; }

  // After the run, which ended at machine time `end_time`: writes what is
  // left. An empty string, or what went wrong.
  virtual std::string finish(uint64_t end_time) = 0;
};

}  // namespace host
