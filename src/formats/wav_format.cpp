/*
 * Builds the header field by field, low byte first. Both 80-byte layouts put their fields at the
 * same offsets, so one can overwrite the other without moving the sound data.
 */
#include "formats/wav_format.h"

#include <cstring>

namespace formats {

namespace {

void put(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void put_text(std::vector<uint8_t>& out, const char (&text)[5]) { out.insert(out.end(), text, text + 4); }

// With its 8-byte chunk head this makes the 36 bytes between the 44-byte and 80-byte headers.
constexpr uint32_t kDs64Bytes = 28;  // RIFF size, data size, sample count (64 bits each), table length

}  // namespace

uint32_t wav_header_bytes(WavLayout layout) { return layout == WavLayout::kPlain ? 44 : 80; }

std::vector<uint8_t> wav_header(uint32_t rate, uint64_t data_bytes, WavLayout layout) {
  // The RIFF size leaves out its own tag and size field: 1000 data bytes give 1036 in a plain
  // header, 1072 in an 80-byte one.
  const uint64_t riff_bytes = wav_header_bytes(layout) - 8 + data_bytes;
  const bool wide = layout == WavLayout::kRf64;
  std::vector<uint8_t> h;
  put_text(h, wide ? "RF64" : "RIFF");
  // In RF64, 0xFFFFFFFF sends the reader to the ds64 chunk for the real size.
  put(h, wide ? 0xFFFFFFFFu : riff_bytes, 4);
  put_text(h, "WAVE");
  if (layout != WavLayout::kPlain) {
    put_text(h, wide ? "ds64" : "JUNK");
    put(h, kDs64Bytes, 4);
    put(h, wide ? riff_bytes : 0, 8);
    put(h, wide ? data_bytes : 0, 8);
    put(h, wide ? data_bytes / kWavFrameBytes : 0, 8);
    put(h, 0, 4);
  }
  put_text(h, "fmt ");
  put(h, 16, 4);
  put(h, 1, 2);  // PCM
  put(h, 2, 2);
  put(h, rate, 4);
  put(h, uint64_t{rate} * kWavFrameBytes, 4);
  put(h, kWavFrameBytes, 2);
  put(h, 16, 2);
  put_text(h, "data");
  put(h, wide ? 0xFFFFFFFFu : data_bytes, 4);
  return h;
}

}  // namespace formats
