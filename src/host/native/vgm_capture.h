// --vgm-capture: the OPL2's writes as a VGM file whose loop is the song's
// own. The song repeats every period (its tracks' length) from its first
// tick; a run that played the second period to its end gives a file that
// ends there and loops back to the second period's start, so a player
// repeats the song for ever exactly as the intro does. A shorter run gives a
// file without a loop. The file is written as the writes come.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/capture/byte_sink.h"
#include "host/capture/output_file.h"
#include "host/capture/vgm_writer.h"
#include "host/core/output.h"
#include "pc/emulated/machine.h"

namespace host {

class VgmCapture : public Output {
 public:
  VgmCapture(std::unique_ptr<capture::OutputFile> file, const emulated::Machine& machine, uint32_t song_period_ticks);

  void opl_write(uint64_t time, uint8_t reg, uint8_t value) override;
  // Ends the file and puts it in place; returns what went wrong, or an
  // empty string.
  std::string finish(uint64_t end_time) override;

 private:
  std::unique_ptr<capture::OutputFile> file_;
  capture::FileSink sink_;
  capture::VgmWriter writer_;
  const emulated::Machine& machine_;
  uint32_t song_period_ticks_;
  bool loop_known_ = false;
};

// The tag of the file: the intro's title, the board as its author, the PC
// as its system, the year it was made.
capture::VgmTag vgm_tag();

}  // namespace host
