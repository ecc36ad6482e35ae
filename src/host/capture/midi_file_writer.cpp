/*
 * Turns a timed stream of MIDI bytes into a file whose track is written before its length is
 * known. Each byte goes through decoder_, which hands whole messages to event(); the events gather
 * in track_ and move to out_ in pieces. finish() must come last, since it ends the track and
 * patches the length that the constructor left as zero.
 */
#include "host/capture/midi_file_writer.h"

#include "pc/emulated/timer.h"

namespace host::capture {

namespace {

constexpr const char kTrackName[] = "StormHarbour BBS intro";

}  // namespace


// The track's events are flushed to the file in pieces of about this size.
constexpr size_t kPieceBytes = 64 * 1024;

MidiFileWriter::MidiFileWriter(ByteSink& out, uint32_t clocks_per_tick)
    : out_(out), clocks_per_tick_(clocks_per_tick), decoder_([this](std::span<const uint8_t> m) { event(m); }) {
  std::vector<uint8_t> head = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
  smf::put_big_endian(head, kDivision, 2);
  head.insert(head.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
  out_.append(head);
  track_start_ = out_.size();
  track_.put_tempo(0, tempo());
  track_.put_name(0, std::span<const char>(kTrackName, sizeof kTrackName - 1));
}

uint32_t MidiFileWriter::tempo() const {
  // A tick lasts clocks_per_tick_ / kPitHz seconds and a quarter note has kDivision ticks.
  // Multiplying first, in 64 bits, and adding half the divisor gives the nearest whole
  // microsecond.
  const uint64_t numerator = uint64_t{kDivision} * clocks_per_tick_ * 1000000;
  return static_cast<uint32_t>((numerator + emulated::kPitHz / 2) / emulated::kPitHz);
}

// Rounds to the nearest tick: with 100 clocks per tick, time 149 gives 1 and time 150 gives 2.
uint64_t MidiFileWriter::tick_of(uint64_t time) const { return (time + clocks_per_tick_ / 2) / clocks_per_tick_; }

void MidiFileWriter::receive(uint64_t time, uint8_t byte) {
  // event() is given no time, so now_ must be set before the byte is fed.
  now_ = time;
  decoder_.feed(byte);
  if (track_.bytes().size() >= kPieceBytes) flush();
}

void MidiFileWriter::flush() { out_.append(track_.take_bytes()); }

void MidiFileWriter::event(std::span<const uint8_t> m) {
  const uint8_t status = m[0];
  if (status < 0xF0) {
    const uint8_t channel = status & 0x0F;
    const uint8_t kind = status & 0xF0;
    // A Note On with velocity 0 counts as a Note Off.
    if (kind == 0x90 && m[2] != 0) sounding_[channel].set(m[1]);
    if (kind == 0x80 || (kind == 0x90 && m[2] == 0)) sounding_[channel].reset(m[1]);
    track_.put(tick_of(now_), m);
  } else if (status == 0xF0) {
    track_.put_sysex(tick_of(now_), m);
  } else if (status == 0xFF) {
    for (uint8_t channel = 0; channel < 16; ++channel)
      for (uint8_t note = 0; note < 128; ++note)
        if (sounding_[channel].test(note)) {
          const uint8_t off[] = {static_cast<uint8_t>(0x80 | channel), note, 0x40};
          track_.put(tick_of(now_), off);
        }
    for (auto& notes : sounding_) notes.reset();
  }
  // Clock, active sensing and the system common messages have no place in
  // a file.
}

void MidiFileWriter::finish(uint64_t end_time) {
  track_.end(tick_of(end_time));
  // Without this flush the length below would miss the events still in track_.
  flush();
  std::vector<uint8_t> length;
  smf::put_big_endian(length, static_cast<uint32_t>(out_.size() - track_start_), 4);
  out_.patch(track_start_ - 4, length.data(), length.size());
}

std::vector<uint8_t> midi_file(uint32_t clocks_per_tick, const std::vector<ReceivedByte>& bytes, uint64_t end_time) {
  MemorySink sink;
  MidiFileWriter writer(sink, clocks_per_tick);
  for (const ReceivedByte& byte : bytes) writer.receive(byte.time, byte.value);
  writer.finish(end_time);
  return sink.bytes;
}

}  // namespace host::capture
