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
        if (midi_) midi_->message(message);
      }),
      opl_buffer_(2 * kBlockFrames),
      left_(kBlockFrames),
      right_(kBlockFrames) {}

void SoundEngine::opl_write(uint64_t time, uint8_t reg, uint8_t value) { queue(time, false, reg, value); }

void SoundEngine::midi_byte(uint64_t time, uint8_t value) { queue(time, true, value, 0); }

void SoundEngine::queue(uint64_t time, bool midi, uint8_t a, uint8_t b) {
  const uint64_t sample = std::max(sample_at(time, rate_), rendered_);
  // Writes are kept in the order they came, even if a clock went back.
  const uint64_t at = std::max(sample, events_.size() > next_event_ ? events_.back().sample : 0);
  events_.push_back({at, midi, a, b});
  last_event_sample_ = at;
}

void SoundEngine::apply(const Event& event) {
  if (event.midi)
    decoder_.feed(event.a);
  else
    opl_->write(event.a, event.b);
}

void SoundEngine::render(int16_t* stereo, size_t frames) {
  while (frames > 0) {
    while (next_event_ < events_.size() && events_[next_event_].sample <= rendered_) apply(events_[next_event_++]);
    size_t chunk = std::min(frames, kBlockFrames);
    if (next_event_ < events_.size())
      chunk = static_cast<size_t>(std::min<uint64_t>(chunk, events_[next_event_].sample - rendered_));
    render_block(stereo, chunk);
    stereo += 2 * chunk;
    frames -= chunk;
    rendered_ += chunk;
  }
  if (next_event_ == events_.size()) {
    events_.clear();
    next_event_ = 0;
  } else if (next_event_ > 4096) {
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(next_event_));
    next_event_ = 0;
  }
}

void SoundEngine::render_block(int16_t* stereo, size_t frames) {
  opl_->render(opl_buffer_.data(), frames);
  const bool synth = midi_ && midi_->renders();
  if (synth) {
    std::fill_n(left_.begin(), frames, 0.0f);
    std::fill_n(right_.begin(), frames, 0.0f);
    midi_->render(left_.data(), right_.data(), frames);
  }
  const float opl_scale = kOplGain * opl_level_ * opl_->level() / 32768.0f;
  const float midi_scale = kMidiGain * midi_level_;
  for (size_t i = 0; i < frames; ++i) {
    for (size_t side = 0; side < 2; ++side) {
      float v = static_cast<float>(opl_buffer_[2 * i + side]) * opl_scale;
      if (synth) v += (side == 0 ? left_[i] : right_[i]) * midi_scale;
      float scaled = std::nearbyint(v * 32767.0f);
      if (scaled > 32767.0f || scaled < -32768.0f) {
        ++clipped_;
        scaled = std::clamp(scaled, -32768.0f, 32767.0f);
      }
      stereo[2 * i + side] = static_cast<int16_t>(scaled);
    }
  }
}

}  // namespace host::sound
