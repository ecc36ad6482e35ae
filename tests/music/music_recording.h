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
    const auto& writes = machine_.log().opl_writes;
    for (size_t i = opl_seen_; i < writes.size(); ++i) out.opl.emplace_back(writes[i].reg, writes[i].value);
    opl_seen_ = writes.size();
    const auto& bytes = machine_.log().midi_bytes;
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
  emulated::MachineSetup setup;
  setup.mpu401 = true;
  auto machine = testing_support::quiet_machine(std::move(setup));
  machine->log().devices = true;
  return machine;
}

// The interface put into UART mode as its reset leaves it, acknowledges
// read: bytes pass on from here.
inline void enter_uart_mode(emulated::Mpu401& mpu) {
  mpu.write_command(0xFF);
  mpu.read_data();
  mpu.write_command(0x3F);
  mpu.read_data();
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

// What each tick sent, filed by the value of TickCounter (index 0 is tick
// 1); a MIDI target of its own, so the PC has an MPU-401.
class TickFiling : public host::Output {
 public:
  explicit TickFiling(std::vector<TickOutput>& out) : out_(out) {}
  bool takes_midi() const override { return true; }
  void opl_write(uint64_t, uint8_t reg, uint8_t value) override {
    if (TickOutput* t = slot()) t->opl.emplace_back(reg, value);
  }
  void midi_byte(uint64_t, uint8_t value) override {
    if (TickOutput* t = slot()) t->midi.push_back(value);
  }
  std::string finish(uint64_t) override { return {}; }

 private:
  TickOutput* slot() const {
    const uint16_t tick = read_tick_counter();
    return tick >= 1 && tick <= out_.size() ? &out_[tick - 1u] : nullptr;
  }
  std::vector<TickOutput>& out_;
};

// The real intro for `ticks` timer ticks, what each tick sent (index 0 is
// tick 1). `each_frame` is called at the end of each frame.
inline std::vector<TickOutput> record_intro_ticks(int ticks, const std::function<void(long frame)>& each_frame = {}) {
  std::vector<TickOutput> out(static_cast<size_t>(ticks));
  testing_support::IntroTestSetup setup;
  setup.outputs.push_back(std::make_unique<TickFiling>(out));
  testing_support::IntroTest test(std::move(setup));
  test.machine().log().ports = false;
  // The first frame runs before the first tick, the k-th after tick k - 1.
  test.run(ticks + 2, each_frame);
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
