/*
 * Stamps each device write with a sample position and holds it in a queue until rendering reaches
 * that position. A render call first plans spans of frames between writes, then for each span
 * applies the writes that are due before producing its frames, and mixes once both devices are
 * complete. The spans index into the queue, so used writes are dropped only after the mix.
 */
#include "host/sound/sound_engine.h"

#include <algorithm>
#include <cmath>

#include "host/sound/mix_levels.h"
#include "host/sound/sample_clock.h"

namespace host::sound {

namespace {

constexpr size_t kBlockFrames = 512;

}  // namespace

SoundEngine::SoundEngine(uint32_t rate, std::unique_ptr<OplCore> opl, std::unique_ptr<MidiDevice> midi)
    : rate_(rate),
      opl_(std::move(opl)),
      midi_(std::move(midi)),
      decoder_([this](std::span<const uint8_t> message) {
        // Without a MIDI device the bytes still pass through the decoder, and its messages end
        // here.
        if (midi_) midi_->message(message);
      }),
      opl_buffer_(2 * kBlockFrames),
      left_(kBlockFrames),
      right_(kBlockFrames) {}

SoundEngine::~SoundEngine() = default;

void SoundEngine::opl_write(uint64_t time, uint8_t reg, uint8_t value) { queue(time, false, reg, value); }

void SoundEngine::midi_byte(uint64_t time, uint8_t value) { queue(time, true, value, 0); }

void SoundEngine::queue(uint64_t time, bool midi, uint8_t a, uint8_t b) {
  // A late write moves up to the next unrendered sample: at 44100 Hz, time 1193182 is sample
  // 44100, but with 44200 frames already rendered it is stamped 44200.
  const uint64_t sample = std::max(sample_at(time, rate_), rendered_);
  // Writes are kept in the order they came, even if a clock went back.
  const uint64_t at = std::max(sample, events_.size() > next_event_ ? events_.back().sample : 0);
  events_.push_back({at, midi, a, b});
  last_event_sample_ = at;
}

void SoundEngine::use_second_thread(bool on) {
  if (on && !worker_)
    worker_ = std::make_unique<RenderWorker>();
  else if (!on)
    worker_.reset();
}

// Each device's writes take effect when their sample comes: the frames are
// cut into spans that end at the next write's sample (and at most a block
// long), the same for both devices.
void SoundEngine::plan(size_t frames) {
  spans_.clear();
  size_t next = next_event_;
  uint64_t at = rendered_;
  while (frames > 0) {
    const size_t first = next;
    while (next < events_.size() && events_[next].sample <= at) ++next;
    size_t span = std::min(frames, kBlockFrames);
    // The loop above took the writes due by `at`, so this difference is at least 1 and the outer
    // loop advances. Writes at 100 and 300 with 400 frames from 0 give spans of 100, 200 and 100
    // frames, the first without writes.
    if (next < events_.size()) span = static_cast<size_t>(std::min<uint64_t>(span, events_[next].sample - at));
    spans_.push_back({first, next, span});
    at += span;
    frames -= span;
  }
  next_event_ = next;
}

void SoundEngine::apply(const Span& span, bool midi) {
  for (size_t i = span.first_event; i < span.end_event; ++i) {
    const Event& event = events_[i];
    if (event.midi != midi) continue;
    if (midi)
      decoder_.feed(event.a);
    else
      opl_->write(event.a, event.b);
  }
}

void SoundEngine::render_opl(const Span& span, int16_t* out) {
  apply(span, false);
  opl_->render(out, span.frames);
}

void SoundEngine::render_midi(const Span& span, size_t done, bool synth) {
  apply(span, true);
  if (synth) midi_->render(left_.data() + done, right_.data() + done, span.frames);
}

void SoundEngine::render(int16_t* stereo, size_t frames) {
  plan(frames);
  const bool synth = midi_ && midi_->renders();
  opl_buffer_.resize(2 * frames);
  if (synth) {
    // Cleared on each call, because a synthesizer may add to what the channels hold, as the page's
    // does.
    left_.assign(frames, 0.0f);
    right_.assign(frames, 0.0f);
  }
  if (worker_ && synth) {
    // The two devices share nothing but the plan, which stands until both
    // are done.
    worker_->start([this, synth] {
      size_t done = 0;
      for (const Span& span : spans_) {
        render_midi(span, done, synth);
        done += span.frames;
      }
    });
    size_t done = 0;
    for (const Span& span : spans_) {
      render_opl(span, opl_buffer_.data() + 2 * done);
      done += span.frames;
    }
    // The mix reads left_ and right_, so the job must be over first; in the browser build the job
    // does not even run until this call.
    worker_->wait();
  } else {
    size_t done = 0;
    for (const Span& span : spans_) {
      apply(span, false);
      apply(span, true);
      opl_->render(opl_buffer_.data() + 2 * done, span.frames);
      if (synth) midi_->render(left_.data() + done, right_.data() + done, span.frames);
      done += span.frames;
    }
  }
  mix(stereo, frames, synth);
  rendered_ += frames;
  // Used writes are erased from the front only in batches of more than 4096, which saves moving
  // the rest on each call. The old spans' indices are void after this, and the next plan rebuilds
  // them.
  if (next_event_ == events_.size()) {
    events_.clear();
    next_event_ = 0;
  } else if (next_event_ > 4096) {
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(next_event_));
    next_event_ = 0;
  }
}

void SoundEngine::mix(int16_t* stereo, size_t frames, bool synth) {
  const float opl_scale = kOplGain * opl_level_ * opl_->level() / 32768.0f;
  const float midi_scale = kMidiGain * midi_level_;
  for (size_t i = 0; i < frames; ++i) {
    for (size_t side = 0; side < 2; ++side) {
      float v = static_cast<float>(opl_buffer_[2 * i + side]) * opl_scale;
      if (synth) v += (side == 0 ? left_[i] : right_[i]) * midi_scale;
      float scaled = std::nearbyint(v * 32767.0f);
      // Full scale is 1.0, so a sum of 1.2 scales to 39320 and is limited to 32767. Each side
      // counts by itself: one frame can add two.
      if (scaled > 32767.0f || scaled < -32768.0f) {
        ++clipped_;
        scaled = std::clamp(scaled, -32768.0f, 32767.0f);
      }
      stereo[2 * i + side] = static_cast<int16_t>(scaled);
    }
  }
}

}  // namespace host::sound
