// A small SoundFont 2 file made in code, for the tests of the font check:
// three samples (a looped sine, a looped saw, an unlooped decaying noise),
// one instrument of a global and three local zones with modulators, one
// preset (bank 0, program 0) of a global and one local zone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct SmallSoundFont {
  std::vector<uint8_t> bytes;
  // Where each chunk's contents begin and how long they are, by its id
  // ("INFO", "sdta" and "pdta" for the lists, "RIFF" for the whole).
  struct Place {
    size_t offset, size;
  };
  std::map<std::string, Place> chunks;
  // Where the size field of each chunk lies.
  std::map<std::string, size_t> size_fields;

  // The sample frames of each sample in the sample data.
  static constexpr uint32_t kSineFrames = 2000, kSawFrames = 1000, kNoiseFrames = 800, kGap = 46;

  void put16(size_t at, uint16_t value);
  void put32(size_t at, uint32_t value);
  uint16_t get16(size_t at) const;
  uint32_t get32(size_t at) const;
  // The offset of record `index` of a pdta sub-chunk ("shdr" 46 bytes...).
  size_t record(const std::string& chunk, size_t index) const;
  // Sets the RIFF size to the bytes' length less 8.
  void fix_riff_size();
};

SmallSoundFont small_sound_font();

}  // namespace testing_support
