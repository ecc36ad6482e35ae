// Note names as the score writes them: letter, optional accidental, octave,
// with C4 = 60 as in MIDI ("Eb4" = 63, "Db2" = 37).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace song {

std::optional<int> parse_pitch(std::string_view name);

// Spelled with flats, the way the song's key (Eb major) writes them.
std::string pitch_name(int note);

}  // namespace song
