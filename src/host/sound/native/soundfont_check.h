// The check a sound font passes before FluidSynth sees it. A sound font is
// input from outside, and FluidSynth trusts much of what it reads: a
// modulator's destination is an index into a voice's generators, a root key
// an index into the channel's tuning, two global zones in one preset leave
// its zone list pointing at freed memory. The check reads the file as
// FluidSynth does and accepts only a SoundFont 2 file whose every index,
// size and sample position lies where FluidSynth will look.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host::sound {

// Reads `out.size()` bytes at `offset`; false if they cannot be read.
using SoundFontReader = std::function<bool(uint64_t offset, std::span<uint8_t> out)>;

// A sound font that passed the check: every byte of it that FluidSynth
// interprets, as the check read it. Only the sample data is left out
// (16-bit and 24-bit PCM, played but never interpreted), so a check of a
// 148 MB font reads and keeps a few hundred kilobytes.
struct CheckedSoundFont {
  struct Part {
    uint64_t offset;
    std::vector<uint8_t> bytes;
  };
  uint64_t size = 0;
  std::vector<Part> parts;  // in file order, none touching another
};

// Checks the sound font of `size` bytes that `read` reads. Without a usable
// SoundFont 2 file, returns nothing and sets `problem` to one line naming
// what is wrong ("sample 'Piano C4' ends at 912345, past the sample data's
// 800000 frames"); `problem` is empty if `read` failed.
std::optional<CheckedSoundFont> check_sound_font(uint64_t size, const SoundFontReader& read, std::string& problem);

// The same for a sound font in memory: what is wrong with it, or "".
std::string sound_font_problem(std::span<const uint8_t> bytes);

}  // namespace host::sound
