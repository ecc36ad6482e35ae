// Where --midi sends the General MIDI part: what a table of targets
// (sound_tables.h) holds for each, which the options, --help and their
// errors read.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "host/sound/midi_device.h"

namespace host::sound {

// What a target's maker is given.
struct MidiRequest {
  uint32_t rate;
  std::string target;      // as --midi said it
  std::string sound_font;  // empty: the system's General MIDI sound font
};

struct MidiTargetKind {
  // What --midi says; for a kind that takes many names, how they look.
  const char* name;
  // Makes the device, or returns nothing with a one-line `message`;
  // nullptr for no MIDI target at all: the PC has no MPU-401 then.
  std::unique_ptr<MidiDevice> (*make)(const MidiRequest& request, std::string& message);
  const char* description;
  // For a kind that takes many names: whether `target` is one of them;
  // nullptr when only `name` itself is.
  bool (*takes)(std::string_view target);
};

}  // namespace host::sound
