/*
 * Writes timed chip writes as a VGM stream: a blank header, commands with waits between them, an
 * end mark and a GD3 tag, with the header patched in last. at_ is the sample the commands have
 * reached, and a wait is the gap from it to the next absolute sample, so rounding does not add up.
 * set_loop() must come before any write that passes the loop's start, and finish() after all
 * writes.
 */
#include "host/capture/vgm_writer.h"

#include <algorithm>
#include <cstring>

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

// Little-endian, over bytes that must already exist; put32() grows the vector first.
void put32_at(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
  out.resize(out.size() + 4);
  put32_at(out, out.size() - 4, value);
}

// One byte covers 1 to 16, 735 or 882 samples; other waits take three bytes for up to 65535 at a
// time. So 65551 samples become 61 FF FF and then 7F for the last 16, and zero samples write
// nothing.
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
  // The length counts only the strings, not the 12 bytes before them.
  put32(out, static_cast<uint32_t>(strings.size()));
  out.insert(out.end(), strings.begin(), strings.end());
  return out;
}

}  // namespace

VgmWriter::VgmWriter(ByteSink& out) : out_(out) { out_.append(std::vector<uint8_t>(kHeaderSize)); }

void VgmWriter::set_loop(const Loop& loop) {
  loop_ = loop;
  loop_sample_ = sample_of(loop.start);
}

void VgmWriter::mark_loop() {
  std::vector<uint8_t> bytes;
  // Waits up to the loop's first sample before noting the offset, so that a jump back lands
  // exactly there and the first looped write keeps its own delay.
  put_wait(bytes, loop_sample_ - at_);
  out_.append(bytes);
  at_ = loop_sample_;
  loop_offset_ = out_.size();
}

void VgmWriter::write(uint64_t time, uint8_t reg, uint8_t value) {
  // An earlier time is raised to the last one: at_ cannot go back, and the unsigned gap would
  // wrap.
  time = std::max(time, last_time_);
  if (loop_ && time >= loop_->end) return;
  last_time_ = time;
  // Offset 0 means not marked yet; the header comes first, so a real mark is never 0.
  if (loop_ && loop_offset_ == 0 && time >= loop_->start) mark_loop();
  const uint64_t sample = sample_of(time);
  std::vector<uint8_t> bytes;
  put_wait(bytes, sample - at_);
  at_ = sample;
  bytes.insert(bytes.end(), {kYm3812Write, reg, value});
  out_.append(bytes);
}

void VgmWriter::finish(uint64_t end_time, const VgmTag& tag) {
  // The loop counts only when the recording reaches its end; otherwise its header fields stay
  // zero. If no write came at or after the loop's start, the mark is made now.
  const bool looping = loop_ && end_time >= loop_->end;
  if (looping && loop_offset_ == 0) mark_loop();
  const uint64_t end = looping ? loop_->end : std::max(end_time, last_time_);
  const uint64_t total = std::max(sample_of(end), at_);
  std::vector<uint8_t> bytes;
  put_wait(bytes, total - at_);
  bytes.push_back(kEndOfData);
  out_.append(bytes);

  const uint64_t gd3_offset = out_.size();
  out_.append(gd3(tag));

  std::vector<uint8_t> header(kHeaderSize);
  std::memcpy(header.data(), "Vgm ", 4);
  // The header's offsets count from their own field: the data offset at 0x34 is 0x80 - 0x34 =
  // 0x4C.
  put32_at(header, 0x04, static_cast<uint32_t>(out_.size() - 0x04));
  put32_at(header, 0x08, kVersion);
  put32_at(header, 0x14, static_cast<uint32_t>(gd3_offset - 0x14));
  put32_at(header, 0x18, static_cast<uint32_t>(total));
  if (looping) {
    put32_at(header, 0x1C, static_cast<uint32_t>(loop_offset_ - 0x1C));
    put32_at(header, 0x20, static_cast<uint32_t>(total - loop_sample_));
  }
  put32_at(header, 0x34, static_cast<uint32_t>(kHeaderSize - 0x34));
  put32_at(header, 0x50, kYm3812Clock);
  out_.patch(0, header.data(), header.size());
}

std::vector<uint8_t> vgm_file(const std::vector<VgmWrite>& writes, uint64_t end_time,
                              const std::optional<VgmWriter::Loop>& loop, const VgmTag& tag) {
  MemorySink sink;
  VgmWriter writer(sink);
  if (loop) writer.set_loop(*loop);
  for (const VgmWrite& w : writes) writer.write(w.time, w.reg, w.value);
  // A loop given is the file's: it ends at the loop's end.
  writer.finish(loop ? std::max(end_time, loop->end) : end_time, tag);
  return sink.bytes;
}

}  // namespace host::capture
