// Reading the two sound captures back, DOSBox's and the native program's
// alike: DOSBox Raw OPL version 2.0 and Standard MIDI Files, each item with
// its time in milliseconds. Then cutting a capture into timer ticks: the
// writes of one tick come in one burst, and the bursts lie on a grid of
// 19.9995 ms whose phase each capture has of its own.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dos_testing {

constexpr double kTickMs = 1000.0 * 23863 / 1193182;  // 19.9995

struct OplWrite {
  double ms;
  uint16_t reg;  // 0x100 + register for a second chip
  uint8_t value;
};

// Empty with `error` set when the file is not a DRO 2.0 capture.
inline std::vector<OplWrite> read_dro(const std::string& file, std::string& error) {
  std::vector<OplWrite> writes;
  auto byte = [&](size_t at) { return static_cast<uint8_t>(file[at]); };
  auto u32 = [&](size_t at) {
    return uint32_t{byte(at)} | uint32_t{byte(at + 1)} << 8 | uint32_t{byte(at + 2)} << 16 | uint32_t{byte(at + 3)} << 24;
  };
  if (file.size() < 26 || file.compare(0, 8, "DBRAWOPL") != 0 || byte(8) != 2 || byte(10) != 0) {
    error = "not a DRO 2.0 file";
    return writes;
  }
  const uint32_t pairs = u32(12);
  const uint8_t short_delay = byte(23);
  const uint8_t long_delay = byte(24);
  const uint8_t codemap_size = byte(25);
  const size_t start = 26u + codemap_size;
  if (file.size() < start + 2u * pairs) {
    error = "the DRO file is shorter than its header says";
    return writes;
  }
  double ms = 0;
  for (uint32_t i = 0; i < pairs; ++i) {
    const uint8_t code = byte(start + 2 * i);
    const uint8_t value = byte(start + 2 * i + 1);
    if (code == short_delay) {
      ms += value + 1;
    } else if (code == long_delay) {
      ms += (value + 1) * 256.0;
    } else if ((code & 0x7F) < codemap_size) {
      writes.push_back({ms, static_cast<uint16_t>(byte(26 + (code & 0x7F)) | ((code & 0x80) ? 0x100 : 0)), value});
    } else {
      error = "a DRO code outside the code map";
      return {};
    }
  }
  return writes;
}

struct MidiEvent {
  double ms;
  std::vector<uint8_t> bytes;  // one whole channel message, status first
};

// The channel messages of a format 0 or 1 file, in time order; meta and
// System Exclusive events are left out.
inline std::vector<MidiEvent> read_midi_file(const std::string& file, std::string& error) {
  std::vector<MidiEvent> events;
  auto byte = [&](size_t at) { return static_cast<uint8_t>(file[at]); };
  auto be = [&](size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | byte(at + static_cast<size_t>(i));
    return value;
  };
  if (file.size() < 14 || file.compare(0, 4, "MThd") != 0) {
    error = "not a Standard MIDI File";
    return events;
  }
  const uint32_t division = be(12, 2);
  if (division == 0 || (division & 0x8000) != 0) {
    error = "a MIDI file without ticks per quarter note";
    return events;
  }
  // Tempo changes, in file ticks, gathered from every track first.
  struct Chunk {
    size_t begin, end;
  };
  std::vector<Chunk> tracks;
  for (size_t at = 8 + be(4, 4); at + 8 <= file.size();) {
    const size_t length = be(at + 4, 4);
    if (file.compare(at, 4, "MTrk") == 0) tracks.push_back({at + 8, std::min(file.size(), at + 8 + length)});
    at += 8 + length;
  }
  std::map<uint64_t, uint32_t> tempo_at{{0, 500000}};
  struct Raw {
    uint64_t tick;
    std::vector<uint8_t> bytes;
  };
  std::vector<Raw> raw;
  for (const Chunk& track : tracks) {
    uint64_t tick = 0;
    uint8_t running = 0;
    size_t at = track.begin;
    auto variable = [&]() {
      uint64_t value = 0;
      while (at < track.end) {
        const uint8_t b = byte(at++);
        value = value << 7 | (b & 0x7F);
        if ((b & 0x80) == 0) break;
      }
      return value;
    };
    while (at < track.end) {
      tick += variable();
      if (at >= track.end) break;
      uint8_t status = byte(at);
      if (status == 0xFF) {
        const uint8_t type = byte(at + 1);
        at += 2;
        const uint64_t length = variable();
        if (type == 0x51 && length == 3) tempo_at[tick] = be(at, 3);
        at += length;
        continue;
      }
      if (status == 0xF0 || status == 0xF7) {
        ++at;
        at += variable();
        continue;
      }
      if (status & 0x80) {
        running = status;
        ++at;
      } else if (running == 0) {
        error = "running status without a status byte";
        return {};
      }
      const size_t data = (running & 0xF0) == 0xC0 || (running & 0xF0) == 0xD0 ? 1 : 2;
      if (at + data > track.end) break;
      Raw event{tick, {running}};
      for (size_t i = 0; i < data; ++i) event.bytes.push_back(byte(at + i));
      at += data;
      raw.push_back(std::move(event));
    }
  }
  std::stable_sort(raw.begin(), raw.end(), [](const Raw& a, const Raw& b) { return a.tick < b.tick; });
  for (const Raw& event : raw) {
    double us = 0;
    uint64_t from = 0;
    uint32_t tempo = 500000;
    for (const auto& [tick, value] : tempo_at) {
      if (tick >= event.tick) break;
      us += static_cast<double>(tick - from) * tempo / division;
      from = tick;
      tempo = value;
    }
    us += static_cast<double>(event.tick - from) * tempo / division;
    events.push_back({us / 1000.0, event.bytes});
  }
  return events;
}

// The tick of the grid that each time falls on, counted from the tick of the
// capture's first burst. A burst is a run of items less than 5 ms apart; the
// grid's phase is taken from all bursts but the first, which holds the
// start-up and may hold the first tick too.
inline std::vector<long> tick_numbers(const std::vector<double>& times) {
  std::vector<double> burst_ends;
  for (size_t i = 0; i < times.size(); ++i)
    if (i + 1 == times.size() || times[i + 1] - times[i] >= 5.0) burst_ends.push_back(times[i]);
  double phase = 0;
  if (burst_ends.size() > 1) {
    // The average of the phases, taken around the first one so that a phase
    // near 0 and one near the period do not average to half of it.
    const double reference = std::fmod(burst_ends[1], kTickMs);
    double sum = 0;
    for (size_t i = 1; i < burst_ends.size(); ++i) {
      double offset = std::fmod(burst_ends[i], kTickMs) - reference;
      if (offset > kTickMs / 2) offset -= kTickMs;
      if (offset < -kTickMs / 2) offset += kTickMs;
      sum += offset;
    }
    phase = reference + sum / static_cast<double>(burst_ends.size() - 1);
  }
  std::vector<long> ticks;
  if (times.empty()) return ticks;
  const long first = std::lround((times.front() - phase) / kTickMs);
  for (double t : times) ticks.push_back(std::lround((t - phase) / kTickMs) - first);
  return ticks;
}

}  // namespace dos_testing
