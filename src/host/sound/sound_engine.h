// The PC's two sound devices made audible: the OPL2 through an FM core, the
// MPU-401's MIDI bytes through a General MIDI device, mixed into one 16-bit
// stereo stream. Every write takes effect at the sample its machine time
// falls into (sample_clock.h), so the ticks sit at their exact places.
//
// The engine has no lock of its own: the caller serializes every call, with
// the machine's lock where the foreground and an audio thread meet.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/sound/midi_decoder.h"
#include "host/sound/midi_device.h"
#include "host/sound/opl_core.h"
#include "host/sound/render_worker.h"

namespace host::sound {

inline constexpr uint32_t kDefaultRate = 44100;

class SoundEngine {
 public:
  // `midi` may be null: no General MIDI target.
  SoundEngine(uint32_t rate, std::unique_ptr<OplCore> opl, std::unique_ptr<MidiDevice> midi);
  ~SoundEngine();

  uint32_t rate() const { return rate_; }
  bool has_midi_target() const { return midi_ != nullptr; }
  const char* opl_core_name() const { return opl_->name(); }

  // What the devices receive, at machine time `time`. A write whose sample
  // is already rendered takes effect at the next one.
  void opl_write(uint64_t time, uint8_t reg, uint8_t value);
  void midi_byte(uint64_t time, uint8_t value);

  // Renders the next `frames` frames (left, right interleaved), applying
  // each waiting write when its sample comes.
  void render(int16_t* stereo, size_t frames);

  // Frames rendered so far: the sample position of the next one.
  uint64_t rendered() const { return rendered_; }
  // The sample position of the latest write received.
  uint64_t last_event_sample() const { return last_event_sample_; }
  // Output samples that had to be limited to the 16-bit range.
  uint64_t clipped() const { return clipped_; }

  // Renders the General MIDI synth on a thread of its own while the OPL2
  // core renders on the caller's, then mixes them in order: the same
  // samples as on one thread, sooner. For a caller that renders long runs
  // of frames at a time (the headless renderer).
  void use_second_thread(bool on);

  // Scales the two sources in the mix (1: the normal level, 0: muted).
  void set_levels(float opl, float midi) {
    opl_level_ = opl;
    midi_level_ = midi;
  }

 private:
  struct Event {
    uint64_t sample;
    bool midi;
    uint8_t a, b;
  };
  // A run of frames and the writes that take effect before it.
  struct Span {
    size_t first_event, end_event;
    size_t frames;
  };
  void queue(uint64_t time, bool midi, uint8_t a, uint8_t b);
  void plan(size_t frames);
  void apply(const Span& span, bool midi);
  void render_opl(const Span& span, int16_t* out);
  void render_midi(const Span& span, size_t done, bool synth);
  void mix(int16_t* stereo, size_t frames, bool synth);

  uint32_t rate_;
  std::unique_ptr<OplCore> opl_;
  std::unique_ptr<MidiDevice> midi_;
  MidiDecoder decoder_;
  std::vector<Event> events_;
  size_t next_event_ = 0;
  uint64_t rendered_ = 0;
  uint64_t last_event_sample_ = 0;
  uint64_t clipped_ = 0;
  float opl_level_ = 1.0f;
  float midi_level_ = 1.0f;
  std::vector<Span> spans_;
  std::vector<int16_t> opl_buffer_;
  std::vector<float> left_, right_;
  std::unique_ptr<RenderWorker> worker_;
};

}  // namespace host::sound
