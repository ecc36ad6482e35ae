// What the machine's owner hears from the two sound devices: each OPL2
// register write and each MIDI byte the MPU-401 passes on, with its machine
// time. Called on whichever thread runs the program's code at that moment
// (the foreground, or the thread that delivers a tick), with the machine held
// (Machine::hold): never two at once.
#pragma once

#include <cstdint>

namespace emulated {

class DeviceListener {
 public:
  virtual void opl_write(uint64_t time, uint8_t reg, uint8_t value) = 0;
  virtual void midi_byte(uint64_t time, uint8_t value) = 0;

 protected:
  ~DeviceListener() = default;
};

}  // namespace emulated
