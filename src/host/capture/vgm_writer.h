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
  // from `start`. Writes at or after `end` are left out.
  struct Loop {
    uint64_t start, end;
  };

  // A write at machine time `time`; times never go back.
  void write(uint64_t time, uint8_t reg, uint8_t value);

  // The whole file, reaching machine time `end_time` (or the loop's end).
  std::vector<uint8_t> contents(uint64_t end_time, const std::optional<Loop>& loop, const VgmTag& tag) const;
  // Writes the file; returns what went wrong, or an empty string.
  std::string save(const std::string& path, uint64_t end_time, const std::optional<Loop>& loop,
                   const VgmTag& tag) const;

 private:
  struct Write {
    uint64_t time;
    uint8_t reg, value;
  };
  std::vector<Write> writes_;
};

}  // namespace host::capture
