// The 44-byte header of a 16-bit stereo PCM WAV file, little-endian as the
// format is. The one WAV header of the program and of the web page.
#pragma once

#include <array>
#include <cstdint>

namespace formats {

inline constexpr uint32_t kWavHeaderBytes = 44;
inline constexpr uint32_t kWavFrameBytes = 4;  // two channels of 16 bits

std::array<uint8_t, kWavHeaderBytes> wav_header(uint32_t rate, uint32_t data_bytes);

}  // namespace formats
