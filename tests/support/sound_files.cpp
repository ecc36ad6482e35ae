/*
 * Reads WAVE, Standard MIDI and DRO files into plain structs, and throws std::runtime_error on a
 * layout it does not accept. read_file supplies the bytes, and each parser walks them with an
 * offset, holding the sizes stated in the file against the bytes present. Event times in the MIDI
 * and DRO results are running totals rather than the gaps the files store.
 */
#include "support/sound_files.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

namespace {

// Does no bounds check, so callers must compare the size first.
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t le32(const std::vector<uint8_t>& b, size_t at) { return le16(b, at) | (uint32_t{le16(b, at + 2)} << 16); }

}  // namespace

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  // The empty second iterator stands for the end of the stream; an empty file gives an empty
  // vector.
  return {std::istreambuf_iterator<char>(file), {}};
}

// A plain RIFF WAVE, one with a JUNK chunk in front of fmt (room for the
// RF64 form), or RF64 with its ds64 chunk; fmt and data follow. Every size
// must agree with the file.
Wav parse_wav(const std::vector<uint8_t>& b) {
  // 44 bytes is the shortest layout accepted: 12 of RIFF header, 24 of fmt and 8 of data header.
  // It also covers the reads made in a ds64 chunk below.
  if (b.size() < 44 || std::memcmp(&b[8], "WAVE", 4) != 0) throw std::runtime_error("not a WAVE file");
  const bool rf64 = std::memcmp(&b[0], "RF64", 4) == 0;
  if (!rf64 && std::memcmp(&b[0], "RIFF", 4) != 0) throw std::runtime_error("not a RIFF or RF64 file");
  uint64_t riff = le32(b, 4), data = 0;
  size_t at = 12;
  if (std::memcmp(&b[at], "JUNK", 4) == 0 || std::memcmp(&b[at], "ds64", 4) == 0) {
    if (rf64 != (std::memcmp(&b[at], "ds64", 4) == 0)) throw std::runtime_error("RF64 needs ds64 first, RIFF has none");
    if (le32(b, at + 4) != 28) throw std::runtime_error("the JUNK or ds64 chunk is not 28 bytes");
    if (rf64) {
      // RF64 keeps the RIFF and data sizes here as 64-bit values, low half first, since the usual
      // fields hold only 32 bits.
      riff = le32(b, at + 8) | uint64_t{le32(b, at + 12)} << 32;
      data = le32(b, at + 16) | uint64_t{le32(b, at + 20)} << 32;
    }
    // 8 bytes of chunk header and the 28 of contents checked above.
    at += 36;
  } else if (rf64) {
    throw std::runtime_error("RF64 without ds64");
  }
  // 32 bytes take in the fmt chunk and the data header after it, so the reads up to the samples
  // need no further check.
  if (at + 32 > b.size() || std::memcmp(&b[at], "fmt ", 4) != 0 || le32(b, at + 4) != 16)
    throw std::runtime_error("no fmt chunk of 16 bytes");
  if (le16(b, at + 8) != 1 || le16(b, at + 22) != 16) throw std::runtime_error("not 16-bit PCM");
  const uint16_t channels = le16(b, at + 10);
  const uint32_t rate = le32(b, at + 12);
  at += 24;
  if (std::memcmp(&b[at], "data", 4) != 0) throw std::runtime_error("no data chunk after fmt");
  if (!rf64) data = le32(b, at + 4);
  // All ones in the 32-bit field is how RF64 says that the real size is in ds64.
  if (rf64 && le32(b, at + 4) != 0xFFFFFFFFu) throw std::runtime_error("RF64's data size is not in ds64");
  at += 8;
  if (riff + 8 > b.size()) throw std::runtime_error("RIFF size beyond the file");
  if (at + data > b.size()) throw std::runtime_error("data chunk beyond the file");
  // `at` is now at the first sample, and the RIFF size leaves out the file's first 8 bytes. A
  // plain file with 100 bytes of data has 44 - 8 + 100 = 136.
  if (riff != at - 8 + data) throw std::runtime_error("RIFF size does not match the data chunk");
  Wav wav{channels, rate, std::vector<int16_t>(data / 2)};
  // Whole samples only: 5 bytes of data give 2 samples and copy 4 bytes. Without data, b[at] may
  // lie past the end, hence the condition. The copy takes the host to be little-endian, like the
  // file.
  if (data >= 2) std::memcpy(wav.samples.data(), &b[at], data / 2 * 2);
  return wav;
}

// Accepts a header and one track that fills the rest of the file. The lambdas share `at` and move
// it past what they read, calling need() first so that a short file throws.
Smf parse_smf(const std::vector<uint8_t>& b) {
  size_t at = 0;
  auto need = [&](size_t n) {
    if (at + n > b.size()) throw std::runtime_error("file ends early");
  };
  // Reads n bytes with the highest first, the order MIDI files use; n may be at most 4 to fit the
  // result.
  auto be = [&](int n) {
    need(static_cast<size_t>(n));
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | b[at++];
    return v;
  };
  // Seven bits a byte, highest group first, with bit 7 set on all but the last: 81 48 is 1 * 128 +
  // 72 = 200.
  auto variable = [&] {
    uint64_t v = 0;
    for (int i = 0; i < 4; ++i) {
      need(1);
      const uint8_t c = b[at++];
      v = (v << 7) | (c & 0x7F);
      if (!(c & 0x80)) return v;
    }
    throw std::runtime_error("variable length over 4 bytes");
  };
  auto take = [&](uint64_t n, std::vector<uint8_t>& out) {
    need(n);
    out.insert(out.end(), b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
    at += n;
  };
  need(14);
  if (std::memcmp(&b[0], "MThd", 4) != 0) throw std::runtime_error("no MThd");
  at = 4;
  if (be(4) != 6) throw std::runtime_error("MThd length");
  Smf smf{};
  smf.format = static_cast<uint16_t>(be(2));
  smf.tracks = static_cast<uint16_t>(be(2));
  smf.division = static_cast<uint16_t>(be(2));
  need(8);
  if (std::memcmp(&b[at], "MTrk", 4) != 0) throw std::runtime_error("no MTrk");
  at += 4;
  const size_t length = be(4);
  const size_t end = at + length;
  if (end != b.size()) throw std::runtime_error("MTrk length is not the rest of the file");
  uint64_t tick = 0;
  uint8_t running = 0;
  bool ended = false;
  while (at < end) {
    if (ended) throw std::runtime_error("events after End of Track");
    tick += variable();
    need(1);
    // Looked at without moving on. A byte below 0x80 is already data for the running status and
    // must stay for take(): after 90 3C 40, the bytes 00 3E 40 are a delta of 0 and another 90
    // event.
    uint8_t status = b[at];
    if (status & 0x80)
      ++at;
    else if (running)
      status = running;
    else
      throw std::runtime_error("data without status");
    // The status is stored even when the file left it out, so bytes[0] can be relied on.
    SmfEvent e{tick, {status}};
    if (status == 0xFF) {
      need(1);
      e.bytes.push_back(b[at++]);
      // Meta type 0x2F is End of Track; an event after it is refused at the top of the loop.
      ended = e.bytes[1] == 0x2F;
      take(variable(), e.bytes);
    } else if (status == 0xF0 || status == 0xF7) {
      take(variable(), e.bytes);
    } else if (status > 0xF0) {
      throw std::runtime_error("a real-time or system common byte in a track");
    } else {
      running = status;
      // Program change (Cx) and channel pressure (Dx) have one data byte, the other channel
      // messages two.
      take((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2, e.bytes);
      for (size_t i = 1; i < e.bytes.size(); ++i)
        if (e.bytes[i] & 0x80) throw std::runtime_error("a data byte with bit 7 set");
    }
    smf.events.push_back(e);
  }
  if (!ended) throw std::runtime_error("no End of Track");
  return smf;
}

Dro parse_dro(const std::vector<uint8_t>& b) {
  if (b.size() < 26 || std::memcmp(b.data(), "DBRAWOPL", 8) != 0) throw std::runtime_error("no DRO signature");
  if (le16(b, 8) != 2 || le16(b, 10) != 0) throw std::runtime_error("not version 2.0");
  // Filled by position, so this order has to match the order of Dro's members.
  Dro d{le32(b, 12), le32(b, 16), b[20], b[21], b[22], b[23], b[24], {}, {}};
  const size_t codes = b[25];
  if (b.size() < 26 + codes) throw std::runtime_error("code map beyond the file");
  d.codemap.assign(b.begin() + 26, b.begin() + 26 + static_cast<long>(codes));
  size_t at = 26 + codes;
  // Each pair is a code and a value; the file must end exactly after the last one.
  if (b.size() != at + 2 * size_t{d.pairs}) throw std::runtime_error("pair count does not match the file");
  for (; at < b.size(); at += 2) {
    // The two delay codes are compared before the code map is used. Delays are stored less one: a
    // short delay of 9 adds 10 ms, a long one of 1 adds 512 ms. A write gets the time summed up so
    // far.
    const uint8_t code = b[at], value = b[at + 1];
    if (code == d.short_delay)
      d.total_delay_ms += value + 1u;
    else if (code == d.long_delay)
      d.total_delay_ms += (value + 1u) * 256;
    else if (code < codes)
      d.writes.push_back({d.total_delay_ms, d.codemap[code], value});
    else
      throw std::runtime_error("code outside the code map");
  }
  // The total also includes delays that follow the last write.
  return d;
}

}  // namespace testing_support
