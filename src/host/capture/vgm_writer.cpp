#include "host/capture/vgm_writer.h"

#include <algorithm>
#include <cstring>

#include "host/capture/whole_file.h"
#include "host/sound/sample_clock.h"

namespace host::capture {

namespace {

constexpr size_t kHeaderSize = 0x80;  // the fields of version 1.51
constexpr uint8_t kYm3812Write = 0x5A;
constexpr uint8_t kWaitWord = 0x61;
constexpr uint8_t kWait735 = 0x62;
constexpr uint8_t kWait882 = 0x63;
constexpr uint8_t kEndOfData = 0x66;
constexpr uint8_t kWaitShort = 0x70;  // plus n: n + 1 samples

uint64_t sample_of(uint64_t time) { return host::sound::sample_at(time, VgmWriter::kRate); }

void put32_at(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
  out.resize(out.size() + 4);
  put32_at(out, out.size() - 4, value);
}

void put_wait(std::vector<uint8_t>& out, uint64_t samples) {
  while (samples > 0) {
    if (samples <= 16) {
      out.push_back(static_cast<uint8_t>(kWaitShort + samples - 1));
      return;
    }
    if (samples == 735 || samples == 882) {
      out.push_back(samples == 735 ? kWait735 : kWait882);
      return;
    }
    const auto n = static_cast<uint16_t>(std::min<uint64_t>(samples, 0xFFFF));
    out.insert(out.end(), {kWaitWord, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)});
    samples -= n;
  }
}

// GD3's strings are UTF-16LE, each ending with a zero; the tag's texts are
// plain ASCII.
void put_gd3_string(std::vector<uint8_t>& out, const std::string& text) {
  for (const char c : text) out.insert(out.end(), {static_cast<uint8_t>(c), 0});
  out.insert(out.end(), {0, 0});
}

std::vector<uint8_t> gd3(const VgmTag& tag) {
  std::vector<uint8_t> strings;
  // English and Japanese names of the track, the game, the system and the
  // author, then the date, who made the file, and notes.
  const std::string none;
  const std::string* texts[] = {&tag.title,  &none,      &tag.game,    &none,         &tag.system, &none,
                                &tag.author, &none,      &tag.date,    &tag.made_by,  &tag.notes};
  for (const std::string* text : texts)
    put_gd3_string(strings, *text);
  std::vector<uint8_t> out{'G', 'd', '3', ' '};
  put32(out, 0x100);
  put32(out, static_cast<uint32_t>(strings.size()));
  out.insert(out.end(), strings.begin(), strings.end());
  return out;
}

}  // namespace

void VgmWriter::write(uint64_t time, uint8_t reg, uint8_t value) {
  if (!writes_.empty()) time = std::max(time, writes_.back().time);
  writes_.push_back({time, reg, value});
}

std::vector<uint8_t> VgmWriter::contents(uint64_t end_time, const std::optional<Loop>& loop,
                                         const VgmTag& tag) const {
  const uint64_t last_time = writes_.empty() ? 0 : writes_.back().time;
  const uint64_t end = loop ? loop->end : std::max(end_time, last_time);
  std::vector<uint8_t> file(kHeaderSize);
  uint64_t at = 0;  // samples so far
  size_t loop_offset = 0;
  uint64_t loop_sample = 0;
  auto mark_loop = [&] {
    loop_sample = sample_of(loop->start);
    put_wait(file, loop_sample - at);
    at = loop_sample;
    loop_offset = file.size();
  };
  for (const Write& write : writes_) {
    if (loop && write.time >= loop->end) break;
    if (loop && loop_offset == 0 && write.time >= loop->start) mark_loop();
    const uint64_t sample = sample_of(write.time);
    put_wait(file, sample - at);
    at = sample;
    file.insert(file.end(), {kYm3812Write, write.reg, write.value});
  }
  if (loop && loop_offset == 0) mark_loop();
  const uint64_t total = std::max(sample_of(end), at);
  put_wait(file, total - at);
  file.push_back(kEndOfData);

  const size_t gd3_offset = file.size();
  const std::vector<uint8_t> tag_bytes = gd3(tag);
  file.insert(file.end(), tag_bytes.begin(), tag_bytes.end());

  std::memcpy(file.data(), "Vgm ", 4);
  put32_at(file, 0x04, static_cast<uint32_t>(file.size() - 0x04));
  put32_at(file, 0x08, kVersion);
  put32_at(file, 0x14, static_cast<uint32_t>(gd3_offset - 0x14));
  put32_at(file, 0x18, static_cast<uint32_t>(total));
  if (loop) {
    put32_at(file, 0x1C, static_cast<uint32_t>(loop_offset - 0x1C));
    put32_at(file, 0x20, static_cast<uint32_t>(total - loop_sample));
  }
  put32_at(file, 0x34, static_cast<uint32_t>(kHeaderSize - 0x34));
  put32_at(file, 0x50, kYm3812Clock);
  return file;
}

std::string VgmWriter::save(const std::string& path, uint64_t end_time, const std::optional<Loop>& loop,
                            const VgmTag& tag) const {
  return write_whole_file(path, contents(end_time, loop, tag));
}

}  // namespace host::capture
