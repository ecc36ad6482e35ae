/*
 * Builds a run's sound engine and outputs, then passes device writes, pictures and rendered sound
 * on to them. With machine time, incoming writes push the rendering forward in large runs and
 * finish() renders the remainder; with an audio stream, render_audio() does the rendering instead.
 * The engine exists exactly when the drive is not kNone, and the methods lean on that. Outputs
 * have to be made before the run's events arrive, since an output sees nothing that came before it
 * was added.
 */
#include "host/core/session.h"

#include <algorithm>
#include <cstdio>

#include "host/core/sound_devices.h"
#include "host/sound/machine_sound.h"
#include "host/sound/sample_clock.h"

namespace host {

namespace {

void tell(const std::string& message) { std::fprintf(stderr, "stormharbour: %s\n", message.c_str()); }

// A virtual clock renders the sound in runs of this many frames, the synth
// on a thread of its own beside the OPL2 core.
constexpr size_t kRenderFrames = 8192;

}  // namespace

Session::Session(const Options& options, const sound::SoundTables& tables, SoundDrive drive, bool outputs_keep_sound,
                 bool second_thread)
    : drive_(drive) {
  // Machine time renders sound only for an output that keeps it.
  if (drive == SoundDrive::kAudioStream || (drive == SoundDrive::kMachineTime && outputs_keep_sound)) {
    std::vector<std::string> messages;
    engine_ = make_sound_engine(options, tables, messages);
    engine_->use_second_thread(drive == SoundDrive::kMachineTime && second_thread);
    for (const auto& message : messages) tell(message);
  } else {
    // Without an engine the drive must read kNone too, so that no later step tries to render.
    drive_ = SoundDrive::kNone;
  }
  const sound::MidiTargetKind* target = chosen_midi_target(options, tables);
  // A known target without a maker means no interface at all. An unknown name gives a null target
  // and does not count as that.
  no_interface_ = target && !target->make;
  if (no_interface_ && !options.midi_capture.empty())
    tell("--midi " + options.midi_target + " leaves the PC without an MPU-401: " + options.midi_capture +
         " gets no notes");
}

Session::~Session() = default;

// A target without an interface wins over everything else, even a MIDI capture or the backend's
// own MIDI output.
bool Session::mpu_fitted(const Options& options, bool own_output_takes_midi) const {
  return !no_interface_ &&
         ((engine_ && engine_->has_midi_target()) || !options.midi_capture.empty() || own_output_takes_midi);
}

bool Session::make_outputs(const Options& options, std::span<const OutputKind> kinds,
                           std::vector<std::unique_ptr<Output>> own, const emulated::Machine& machine,
                           uint32_t song_period_ticks, std::optional<uint64_t> run_length, std::string& error) {
  std::vector<std::unique_ptr<Output>> first;
  // Two passes make the made_first kinds before the rest, yet they join the list last, and
  // finish() follows that list. With a WAV kind and a made_first video kind, the video is made
  // first but finished after the WAV it may need.
  for (const bool made_first : {true, false}) {
    for (const OutputKind& kind : kinds) {
      const std::string& path = options.*kind.field;
      if (kind.made_first != made_first || path.empty()) continue;
      auto output = kind.make({path, options, machine, rate(), song_period_ticks, run_length}, error);
      if (!output) return false;
      if (made_first)
        first.push_back(std::move(output));
      else
        add(std::move(output));
    }
  }
  for (auto& output : own) add(std::move(output));
  for (auto& output : first) add(std::move(output));
  return true;
}

void Session::add(std::unique_ptr<Output> output) {
  // The raw pointer is taken before the move below empties `output`. It stays good because the
  // session owns the object until its own end.
  if (output->wants_sound()) sound_outputs_.push_back(output.get());
  // Relies on the enum's order, kNone < kLast < kEvery, to keep the most demanding wish.
  pictures_ = std::max(pictures_, output->pictures());
  outputs_.push_back(std::move(output));
}

void Session::opl_write(uint64_t time, uint8_t reg, uint8_t value) {
  if (engine_) {
    if (drive_ == SoundDrive::kMachineTime) render_ahead(time);
    engine_->opl_write(time, reg, value);
  }
  for (auto& output : outputs_) output->opl_write(time, reg, value);
}

void Session::midi_byte(uint64_t time, uint8_t value) {
  if (engine_) {
    if (drive_ == SoundDrive::kMachineTime) render_ahead(time);
    engine_->midi_byte(time, value);
  }
  for (auto& output : outputs_) output->midi_byte(time, value);
}

// A kLast output gets a picture only from a frame marked last; if none is, it gets none.
void Session::picture(const Frame& frame, const emulated::Picture& picture) {
  for (auto& output : outputs_)
    if (output->pictures() == PicturesWanted::kEvery || (frame.last && output->pictures() == PicturesWanted::kLast))
      output->picture(frame, picture);
}

// Machine time: the sound up to the sample playing at `time`, so that a
// write at `time` sounds from there on.
void Session::render_to(uint64_t time) {
  const uint32_t rate = engine_->rate();
  const uint64_t sample = sound::sample_at(time, rate);
  buffer_.resize(2 * kRenderFrames);
  // From 1000 rendered frames to sample 20000 this takes runs of 8192, 8192 and 2616. The buffer
  // holds two values a frame, left and right.
  while (engine_->rendered() < sample) {
    const auto frames = static_cast<size_t>(std::min<uint64_t>(sample - engine_->rendered(), kRenderFrames));
    engine_->render(buffer_.data(), frames);
    for (Output* output : sound_outputs_) output->sound(buffer_.data(), frames);
  }
}

// The writes wait in the engine, each for its sample, until a whole run of
// frames can be rendered.
void Session::render_ahead(uint64_t time) {
  // With nothing rendered yet, a write at sample 8191 waits, and one at 8192 starts the rendering.
  if (sound::sample_at(time, engine_->rate()) >= engine_->rendered() + kRenderFrames) render_to(time);
}

// Needs an engine, so it is only for a run driven by the audio stream. The outputs get the sound
// after the machine is released.
void Session::render_audio(emulated::Machine& machine, int16_t* stereo, size_t frames) {
  machine.hold([&] { sound::render_machine_sound(machine, *engine_, stereo, frames); });
  for (Output* output : sound_outputs_) output->sound(stereo, frames);
}

// A second call does nothing and returns no errors, not the earlier ones. The remaining sound goes
// out first, as outputs cannot take it once finished, and one output's failure does not keep the
// others from finishing.
std::vector<std::string> Session::finish(uint64_t end_time) {
  if (finished_) return {};
  finished_ = true;
  if (engine_ && drive_ == SoundDrive::kMachineTime) render_to(end_time);
  std::vector<std::string> errors;
  for (auto& output : outputs_) {
    std::string error = output->finish(end_time);
    if (!error.empty()) errors.push_back(std::move(error));
  }
  return errors;
}

}  // namespace host
