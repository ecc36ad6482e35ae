// The header of a 16-bit stereo PCM WAV file, little-endian as the format
// is. The one WAV header of the program and of the web page. A plain WAV
// counts its sizes in 32 bits, so it holds at most 4 GiB; a file that may
// grow past that starts with room for the RF64 form (the EBU's 64-bit WAV:
// a JUNK chunk where the ds64 chunk goes), and turns into RF64 in place once
// it passes the limit.
#pragma once

#include <cstdint>
#include <vector>

namespace formats {

inline constexpr uint32_t kWavFrameBytes = 4;  // two channels of 16 bits

enum class WavLayout {
  kPlain,    // 44 bytes, at most 4 GiB of sound
  kRoomFor64,  // 80 bytes: a plain WAV with room for the RF64 form
  kRf64,     // 80 bytes: RF64
};

// How many bytes the header takes.
uint32_t wav_header_bytes(WavLayout layout);
// The most sound data a plain WAV counts.
inline constexpr uint64_t kMostPlainWavDataBytes = 0xFFFFFFFFull - 36;

std::vector<uint8_t> wav_header(uint32_t rate, uint64_t data_bytes, WavLayout layout = WavLayout::kPlain);

}  // namespace formats
