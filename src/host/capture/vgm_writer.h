// Every OPL2 register write with its time, as a VGM file (version 1.51): a
// YM3812 at 3,579,545 Hz, each write at its sample of a 44,100 Hz stream,
// a GD3 tag, and, when asked, a loop that a player repeats for ever.
//
// Unlike a raw OPL capture, a VGM keeps a write to any address and places it
// at its exact sample.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/capture/byte_sink.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::capture {

struct VgmTag {
  std::string title;
  std::string game;
  std::string system;
  std::string author;
  std::string date;
  std::string made_by;
  std::string notes;
};

class VgmWriter {
 public:
  static constexpr uint32_t kRate = 44100;
  static constexpr uint32_t kYm3812Clock = 3579545;
  static constexpr uint32_t kVersion = 0x151;

  // Machine times [start, end): the file ends at `end`, and a player goes on
  // from `start`.
  struct Loop {
    uint64_t start, end;
  };

  // Writes into `out` as the writes come, so that nothing but a few bytes
  // waits in memory.
  explicit VgmWriter(ByteSink& out);

  // Where the file loops if the run reaches the loop's end; once known, the
  // file marks the loop's start as it passes it, and writes at or after the
  // loop's end are left out.
  void set_loop(const Loop& loop);
  // A write at machine time `time`; times never go back.
  void write(uint64_t time, uint8_t reg, uint8_t value);

  // Ends the file at machine time `end_time`: at the loop's end, looping,
  // when the run reached it; the tag after the data, the header's sizes.
  void finish(uint64_t end_time, const VgmTag& tag);

 private:
  void mark_loop();

  ByteSink& out_;
  std::optional<Loop> loop_;
  uint64_t at_ = 0;        // samples so far
  uint64_t last_time_ = 0;
  uint64_t loop_offset_ = 0;
  uint64_t loop_sample_ = 0;
};

// The whole file in memory, for a list of writes.
struct VgmWrite {
  uint64_t time;
  uint8_t reg, value;
};
std::vector<uint8_t> vgm_file(const std::vector<VgmWrite>& writes, uint64_t end_time,
                              const std::optional<VgmWriter::Loop>& loop, const VgmTag& tag);

}  // namespace host::capture
