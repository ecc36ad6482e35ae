// --vgm-capture: the OPL2's writes as a VGM file whose loop is the song's
// own. The song repeats every period (its tracks' length) from its first tick;
// a run that played the second period to its end gives a file that ends
// there and loops back to the second period's start, so a player repeats
// the song for ever exactly as the intro does. A shorter run gives a file
// without a loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/capture/vgm_writer.h"
#include "host/core/output.h"
#include "pc/emulated/machine.h"

namespace host {

class VgmCapture : public Output {
 public:
  VgmCapture(std::string path, const emulated::Machine& machine, uint32_t song_period_ticks)
      : path_(std::move(path)), machine_(machine), song_period_ticks_(song_period_ticks) {}

  void opl_write(uint64_t time, uint8_t reg, uint8_t value) override;
  // Writes the file; returns what went wrong, or an empty string.
  std::string finish(uint64_t end_time) override;

  // The loop for a run that reached machine time `end_time`, if it played
  // the second period to its end.
  std::optional<capture::VgmWriter::Loop> loop(uint64_t end_time) const;

 private:
  std::string path_;
  const emulated::Machine& machine_;
  uint32_t song_period_ticks_;
  capture::VgmWriter writer_;
  // Machine time of the song's first tick and the tick's length, once the
  // intro has set its timer rate.
  std::optional<uint64_t> first_tick_;
  uint64_t tick_length_ = 0;
};

// The tag of the file: the intro's title, the board as its author, the PC
// as its system, the year it was made.
capture::VgmTag vgm_tag();

}  // namespace host
