// Several hosts of one sound device: each output adds itself to the port's
// listener, after the ones already there.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "pc/emulated/machine.h"

namespace host::sound {

using OplListener = std::function<void(uint64_t time, uint8_t reg, uint8_t value)>;
using MidiListener = std::function<void(uint64_t time, uint8_t value)>;

inline void add_opl_listener(emulated::Machine& machine, OplListener listener) {
  auto before = std::move(machine.opl.listener);
  machine.opl.listener = [before = std::move(before), listener = std::move(listener)](uint64_t time, uint8_t reg,
                                                                                    uint8_t value) {
    if (before) before(time, reg, value);
    listener(time, reg, value);
  };
}

inline void add_midi_listener(emulated::Machine& machine, MidiListener listener) {
  auto before = std::move(machine.mpu.listener);
  machine.mpu.listener = [before = std::move(before), listener = std::move(listener)](uint64_t time, uint8_t value) {
    if (before) before(time, value);
    listener(time, value);
  };
}

}  // namespace host::sound
