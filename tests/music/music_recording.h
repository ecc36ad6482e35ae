// What the music sends to the two sound devices, tick by tick: small songs
// played by the sequencer inside a routine, and the real intro's run split
// at its timer ticks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "frame/frame_clock.h"
#include "music/mpu401_output.h"
#include "music/opl2_output.h"
#include "music/sequencer.h"
#include "pc/emulated/machine.h"
#include "support/intro_run.h"
#include "support/sand_scene.h"

namespace music_testing {

using RegisterWrite = std::pair<uint8_t, uint8_t>;  // register, value

struct TickOutput {
  std::vector<RegisterWrite> opl;
  std::vector<uint8_t> midi;
};

inline bool operator==(const TickOutput& a, const TickOutput& b) { return a.opl == b.opl && a.midi == b.midi; }

// Takes what the devices received since the last take.
class DeviceTap {
 public:
  explicit DeviceTap(emulated::Machine& machine) : machine_(machine) {}
  TickOutput take() {
    TickOutput out;
    const auto& writes = machine_.opl.writes;
    for (size_t i = opl_seen_; i < writes.size(); ++i) out.opl.emplace_back(writes[i].reg, writes[i].value);
    opl_seen_ = writes.size();
    const auto& bytes = machine_.mpu.received;
    for (size_t i = midi_seen_; i < bytes.size(); ++i) out.midi.push_back(bytes[i].value);
    midi_seen_ = bytes.size();
    return out;
  }

 private:
  emulated::Machine& machine_;
  size_t opl_seen_ = 0;
  size_t midi_seen_ = 0;
};

// A machine whose two sound devices record, with an MPU-401 attached.
inline std::unique_ptr<emulated::Machine> music_machine() {
  auto machine = testing_support::quiet_machine();
  machine->mpu.present = true;
  machine->opl.record = true;
  machine->mpu.record = true;
  return machine;
}

// Four tracks laid out back to back; a track given as {} (or left out) only
// waits, 20480 ticks at a time.
struct FixtureSong {
  std::vector<uint8_t> bytes;
  std::array<uint16_t, kTrackCount> starts{};
};

inline const std::vector<uint8_t> kIdleTrack{0xEF, 0xFF, 0xFF};

inline FixtureSong fixture_song(std::initializer_list<std::vector<uint8_t>> tracks) {
  FixtureSong song;
  size_t k = 0;
  for (const auto& track : tracks) {
    song.starts[k++] = static_cast<uint16_t>(song.bytes.size());
    const std::vector<uint8_t>& events = track.empty() ? kIdleTrack : track;
    song.bytes.insert(song.bytes.end(), events.begin(), events.end());
  }
  for (; k < kTrackCount; ++k) {
    song.starts[k] = static_cast<uint16_t>(song.bytes.size());
    song.bytes.insert(song.bytes.end(), kIdleTrack.begin(), kIdleTrack.end());
  }
  return song;
}

struct FixtureRun {
  TickOutput start_up;         // mpu_reset, opl_silence, music_init
  std::vector<TickOutput> ticks;  // ticks[0] is the first tick
};

// Inside a routine, on the machine: the music's start-up as the intro does
// it, then `ticks` sequencer steps over `song`. `after_tick` sees the
// program's state after each step (tick numbers count from 1).
inline FixtureRun play_fixture(emulated::Machine& machine, const FixtureSong& song, int ticks,
                               const std::function<void(int tick)>& after_tick = {}) {
  FixtureRun run;
  testing_support::run_as_routine(machine, [&] {
    DeviceTap tap(machine);
    mpu_reset();
    opl_silence();
    music_init();
    run.start_up = tap.take();
    for (size_t k = 0; k < kTrackCount; ++k) TrackState[k] = {1, song.starts[k], song.starts[k]};
    for (int tick = 1; tick <= ticks; ++tick) {
      music_tick_over(song.bytes.data());
      run.ticks.push_back(tap.take());
      if (after_tick) after_tick(tick);
    }
  });
  return run;
}

// The real intro for `ticks` timer ticks, what each tick sent (index 0 is
// tick 1), taken from the devices' listeners by the value of TickCounter.
// `each_frame` is called at each look at the keyboard.
inline std::vector<TickOutput> record_intro_ticks(emulated::Machine& machine, int ticks,
                                                  const std::function<void(long frame)>& each_frame = {}) {
  std::vector<TickOutput> out(static_cast<size_t>(ticks));
  auto slot = [&out]() -> TickOutput* {
    const uint16_t tick = read_tick_counter();
    return tick >= 1 && tick <= out.size() ? &out[tick - 1u] : nullptr;
  };
  machine.opl.listener = [slot](uint64_t, uint8_t reg, uint8_t value) {
    if (TickOutput* t = slot()) t->opl.emplace_back(reg, value);
  };
  machine.mpu.listener = [slot](uint64_t, uint8_t value) {
    if (TickOutput* t = slot()) t->midi.push_back(value);
  };
  // The first frame runs before the first tick, the k-th after tick k - 1.
  testing_support::run_intro(machine, ticks + 2, each_frame);
  machine.opl.listener = {};
  machine.mpu.listener = {};
  return out;
}

// MIDI messages as the interface got them, each with its status byte.
inline std::vector<std::vector<uint8_t>> midi_messages(const std::vector<uint8_t>& bytes) {
  std::vector<std::vector<uint8_t>> messages;
  for (uint8_t b : bytes) {
    if (b & 0x80 || messages.empty()) messages.emplace_back();
    messages.back().push_back(b);
  }
  return messages;
}

}  // namespace music_testing
