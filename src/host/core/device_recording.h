// An output that keeps what the two sound devices received, in memory: for
// a tool or a test that studies the streams. It is a MIDI target of its
// own, so the PC has an MPU-401 for it.
#pragma once

#include <vector>

#include "host/core/output.h"
#include "pc/emulated/mpu401.h"
#include "pc/emulated/opl2_port.h"

namespace host {

class DeviceRecording : public Output {
 public:
  bool takes_midi() const override { return true; }
  void opl_write(uint64_t time, uint8_t reg, uint8_t value) override { opl.push_back({time, reg, value}); }
  void midi_byte(uint64_t time, uint8_t value) override { midi.push_back({time, value}); }
  std::string finish(uint64_t end_time) override {
    end = end_time;
    return {};
  }

  std::vector<emulated::OplWrite> opl;
  std::vector<emulated::MidiByte> midi;
  uint64_t end = 0;  // machine time at the run's end
};


}  // namespace host
