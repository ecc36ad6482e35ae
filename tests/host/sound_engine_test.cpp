// The engine's clock: writes take effect at the sample of their machine
// time, and ticks delivered from the audio side sound at their exact sample.
#include "host/sound/sound_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "host/sound/machine_sound.h"
#include "host/sound/sample_clock.h"
#include "pc/emulated/machine.h"
#include "pc/ports.h"

namespace {

using host::sound::SoundEngine;

// The timer's divisor, in clocks of 1/1193182 s: about 50 ticks a second. Machine times in these
// tests count the same clocks.
constexpr uint64_t kTick = 23863;
constexpr uint64_t kHz = 1193182;

// What the devices saw, each with the number of frames rendered before it.
struct Log {
  // Advanced by the core's render alone. The synth stamps its messages with the same count, so
  // both lists share one time scale.
  uint64_t frames = 0;
  std::vector<std::pair<uint64_t, uint8_t>> opl;  // frame, value
  std::vector<std::pair<uint64_t, std::vector<uint8_t>>> midi;
};

class RecordingCore : public host::sound::OplCore {
 public:
  explicit RecordingCore(Log& log) : log_(log) {}
  void write(uint8_t, uint8_t value) override { log_.opl.push_back({log_.frames, value}); }
  // Delivers silence; what the tests need is the count, which gives each later write its frame.
  void render(int16_t* stereo, size_t frames) override {
    std::fill_n(stereo, 2 * frames, int16_t{0});
    log_.frames += frames;
  }
  const char* name() const override { return "recording"; }

 private:
  Log& log_;
};

class RecordingSynth : public host::sound::MidiDevice {
 public:
  explicit RecordingSynth(Log& log) : log_(log) {}
  void message(std::span<const uint8_t> bytes) override { log_.midi.push_back({log_.frames, {bytes.begin(), bytes.end()}}); }
  bool renders() const override { return true; }

 private:
  Log& log_;
};

// Both devices keep a reference to the log, so it must outlive the engine.
std::unique_ptr<SoundEngine> recording_engine(uint32_t rate, Log& log) {
  return std::make_unique<SoundEngine>(rate, std::make_unique<RecordingCore>(log), std::make_unique<RecordingSynth>(log));
}

// Multiplies before the one division, so rounding down does not add up over the ticks. At 44100 Hz
// tick 1 falls at sample 881 and tick 2 at 1763, not at 2 * 881 = 1762.
uint64_t tick_sample(uint64_t k, uint64_t rate) { return k * rate * kTick / kHz; }

struct Setting {
  uint32_t rate;
  size_t buffer;
};
// A tick is about 882 frames at 44100 Hz and 960 at 48000. A 37-frame buffer thus splits a tick
// into some 24 calls, while one of 4096 holds four or more ticks.
const Setting kSettings[] = {{44100, 512}, {44100, 37}, {48000, 1000}, {48000, 4096}};

TEST(SoundEngine, AWriteTakesEffectAtTheSampleOfItsTime) {
  for (const Setting s : kSettings) {
    Log log;
    auto engine = recording_engine(s.rate, log);
    // All 3000 ticks are queued before the first frame is rendered, so the engine has to hold each
    // write until its time.
    for (uint64_t k = 1; k <= 3000; ++k) {
      engine->opl_write(k * kTick, 0xA0, static_cast<uint8_t>(k));
      // 0xF8 is a MIDI real-time message complete in one byte, so each call gives one log entry.
      engine->midi_byte(k * kTick, 0xF8);
    }
    // Two samples per frame. The loop below uses <= because a write at sample n is applied only
    // once rendering goes past n.
    std::vector<int16_t> buffer(2 * s.buffer);
    while (engine->rendered() <= tick_sample(3000, s.rate)) engine->render(buffer.data(), s.buffer);
    ASSERT_EQ(log.opl.size(), 3000u);
    ASSERT_EQ(log.midi.size(), 3000u);
    for (uint64_t k = 1; k <= 3000; ++k) {
      ASSERT_EQ(log.opl[k - 1], (std::pair<uint64_t, uint8_t>{tick_sample(k, s.rate), static_cast<uint8_t>(k)}))
          << "tick " << k << " at " << s.rate << " Hz, buffers of " << s.buffer;
      ASSERT_EQ(log.midi[k - 1].first, tick_sample(k, s.rate));
    }
  }
}

// Time 0 belongs to a frame already rendered. Both writes move to frame 100, neither is lost, and
// they keep their order.
TEST(SoundEngine, AWriteForAnAlreadyRenderedSampleComesAtTheNextOne) {
  Log log;
  auto engine = recording_engine(44100, log);
  std::vector<int16_t> buffer(2 * 100);
  engine->render(buffer.data(), 100);
  engine->opl_write(0, 0x20, 1);
  engine->opl_write(0, 0x20, 2);
  engine->render(buffer.data(), 100);
  EXPECT_EQ(log.opl, (std::vector<std::pair<uint64_t, uint8_t>>{{100, 1}, {100, 2}}));
}

// A timer handler as a program installs it: one OPL2 write and one Note On
// a tick, the tick's number as the value.
uint8_t g_tick_number = 0;
// The OPL2 takes the register number at 0x388 before the data at 0x389. The velocity is masked
// because a MIDI data byte must stay below 0x80. The last write is the end of interrupt, without
// which the interrupt controller would hold back further ticks.
void tick_handler() {
  ++g_tick_number;
  pc::out8(0x388, 0xA0);
  pc::out8(0x389, g_tick_number);
  pc::out8(0x330, 0x90);
  pc::out8(0x330, 0x3C);
  pc::out8(0x330, static_cast<uint8_t>(g_tick_number & 0x7F));
  pc::out8(0x20, 0x20);
}

// The engine hears the two devices, as a session's would.
class EngineListener : public emulated::DeviceListener {
 public:
  explicit EngineListener(SoundEngine& engine) : engine_(engine) {}
  void opl_write(uint64_t time, uint8_t reg, uint8_t value) override { engine_.opl_write(time, reg, value); }
  void midi_byte(uint64_t time, uint8_t value) override { engine_.midi_byte(time, value); }

 private:
  SoundEngine& engine_;
};

std::unique_ptr<emulated::Machine> machine_with_mpu() {
  emulated::MachineSetup setup;
  setup.mpu401 = true;
  return std::make_unique<emulated::Machine>(std::move(setup));
}

// The handler is in place before the timer is programmed. Command 0x36 makes channel 0 expect the
// low byte first, then the high one: 23863 is 0x5D37, so 0x37 goes before 0x5D.
void install_timer(emulated::Machine& machine) {
  machine.set_vector(8, machine.interrupt_handler(tick_handler));
  machine.out8(0x43, 0x36);
  machine.out8(0x40, static_cast<uint8_t>(kTick));
  machine.out8(0x40, static_cast<uint8_t>(kTick >> 8));
}

TEST(MachineSound, TicksFromTheAudioSideSoundAtTheirExactSample) {
  for (const Setting s : kSettings) {
    Log log;
    auto engine = recording_engine(s.rate, log);
    auto machine = machine_with_mpu();
    EngineListener listener(*engine);
    machine->set_device_listener(&listener);
    machine->out8(0x331, 0x3F);  // UART mode
    install_timer(*machine);
    // The counter is global and still holds the previous setting's ticks; each setting must start
    // again from 1.
    g_tick_number = 0;
    std::vector<int16_t> buffer(2 * s.buffer);
    while (machine->ticks_delivered() < 600)
      host::sound::render_machine_sound(*machine, *engine, buffer.data(), s.buffer);
    // The last buffer can carry the machine past tick 600, so there may be more entries than are
    // compared.
    ASSERT_GE(log.opl.size(), 600u);
    for (uint64_t k = 1; k <= 600; ++k) {
      // Both sides wrap at 256: tick 600 is logged as 88.
      ASSERT_EQ(log.opl[k - 1], (std::pair<uint64_t, uint8_t>{tick_sample(k, s.rate), static_cast<uint8_t>(k)}))
          << "tick " << k << " at " << s.rate << " Hz, buffers of " << s.buffer;
      ASSERT_EQ(log.midi[k - 1],
                (std::pair<uint64_t, std::vector<uint8_t>>{tick_sample(k, s.rate), {0x90, 0x3C, uint8_t(k & 0x7F)}}));
    }
    // Time stands where the sound is: the next sample to be rendered.
    EXPECT_EQ(host::sound::sample_at(machine->now(), s.rate), engine->rendered());
  }
}

// The foreground writes between two audio callbacks: its writes sound from
// the first sample of the next buffer.
TEST(MachineSound, AForegroundWriteSoundsAtTheStartOfTheNextBuffer) {
  Log log;
  auto engine = recording_engine(44100, log);
  auto machine = machine_with_mpu();
  EngineListener listener(*engine);
  machine->set_device_listener(&listener);
  std::vector<int16_t> buffer(2 * 512);
  for (int i = 0; i < 3; ++i) host::sound::render_machine_sound(*machine, *engine, buffer.data(), 512);
  // No timer handler is installed here, so these are the only OPL2 writes. Selecting the register
  // logs nothing; the data byte does, at frame 3 * 512 = 1536.
  machine->out8(0x388, 0xB0);
  machine->out8(0x389, 0x31);
  host::sound::render_machine_sound(*machine, *engine, buffer.data(), 512);
  EXPECT_EQ(log.opl, (std::vector<std::pair<uint64_t, uint8_t>>{{3 * 512, 0x31}}));
}

}  // namespace
