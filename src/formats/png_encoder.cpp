/*
 * Packs the pixels two to a byte, deflates all the rows as one zlib stream in memory, then wraps
 * the result in PNG chunks. Packing and compression come first, so a refused size or a failed
 * deflate returns an empty vector before any file byte exists. PNG needs the palette ahead of the
 * image data and IEND last, so the chunk calls must keep their order.
 */
#include "formats/png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace formats {

namespace {

constexpr size_t kIdatBytes = 8192;

void put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length counts the data alone, but the CRC covers type and data, so `start` is taken after
// the length is written.
void chunk(std::vector<uint8_t>& out, const char (&type)[5], const uint8_t* data, size_t size) {
  put32(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size > 0) out.insert(out.end(), data, data + size);
  const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  put32(out, static_cast<uint32_t>(crc));
}

// deflateBound gives room for the worst case, so one Z_FINISH call can take the whole input; the
// buffer is then cut to total_out.
bool deflated(const std::vector<uint8_t>& raw, std::vector<uint8_t>& out) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  out.resize(deflateBound(&stream, static_cast<uLong>(raw.size())));
  stream.next_in = const_cast<Bytef*>(raw.data());
  stream.avail_in = static_cast<uInt>(raw.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return result == Z_STREAM_END;
}

}  // namespace

std::vector<uint8_t> indexed_png(std::span<const uint8_t> pixels, uint32_t width, uint32_t height,
                                 std::span<const std::array<uint8_t, 3>, 16> palette) {
  // An odd width would leave half a byte at the end of each row.
  if (width % 2 != 0 || pixels.size() != size_t{width} * height) return {};
  // Each row: filter type 0, then two pixels a byte, the left one in the
  // high nibble.
  const size_t row_bytes = width / 2;
  std::vector<uint8_t> raw((row_bytes + 1) * height);
  for (size_t y = 0; y < height; ++y) {
    uint8_t* row = raw.data() + y * (row_bytes + 1);
    const uint8_t* in = pixels.data() + y * width;
    row[0] = 0;
    // Values 3 and 10 pack to 0x3A.
    for (size_t x = 0; x < row_bytes; ++x) row[1 + x] = static_cast<uint8_t>(in[2 * x] << 4 | (in[2 * x + 1] & 0x0F));
  }
  std::vector<uint8_t> data;
  if (!deflated(raw, data)) return {};

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  put32(header, width);
  put32(header, height);
  header.insert(header.end(), {4, 3, 0, 0, 0});  // 4 bits a pixel, indexed colour
  chunk(file, "IHDR", header.data(), header.size());
  std::array<uint8_t, 16 * 3> colours{};
  for (size_t v = 0; v < 16; ++v) std::memcpy(&colours[3 * v], palette[v].data(), 3);
  chunk(file, "PLTE", colours.data(), colours.size());
  // Readers join consecutive IDAT chunks into one stream: 20,000 bytes go out as 8192, 8192 and
  // 3616.
  for (size_t at = 0; at < data.size(); at += kIdatBytes)
    chunk(file, "IDAT", data.data() + at, std::min(kIdatBytes, data.size() - at));
  chunk(file, "IEND", nullptr, 0);
  return file;
}

}  // namespace formats
