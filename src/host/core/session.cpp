#include "host/core/session.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "host/capture/output_file.h"
#include "host/capture/video_writer.h"
#include "host/core/outputs.h"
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

Session::Session(emulated::Machine& machine, SoundDrive drive) : machine_(machine), drive_(drive) {}

// The machine may outlive the session: it then hears nobody.
Session::~Session() {
  machine_.opl.listener = {};
  machine_.mpu.listener = {};
}

std::unique_ptr<Session> Session::open(const Options& options, emulated::Machine& machine, SoundDrive drive,
                                       std::string& error) {
  std::unique_ptr<Session> session(new Session(machine, drive));

  // An MP4 or MKV takes the run's sound: --wav's file, or one of its own
  // beside it.
  const bool with_sound = capture::video_has_sound(options.video);
  std::string sound_path = options.wav;
  const bool own_sound = sound_path.empty() && with_sound;
  // Named at random: nobody can plant a file there first.
  if (own_sound) sound_path = capture::temporary_name_beside(options.video);
  if (drive == SoundDrive::kNone && !sound_path.empty()) {
    if (!options.wav.empty()) tell("no sound is played, so none is recorded");
    sound_path.clear();
  }

  // The video first: it says before anything is written whether ffmpeg is
  // there. It finishes last, with the WAV closed.
  std::unique_ptr<Output> video;
  if (!options.video.empty()) {
    video = make_video_output(options.video, options.video_scale, machine, sound_path, own_sound, error);
    if (!video) return nullptr;
  }
  if (!sound_path.empty()) {
    auto wav = make_wav_output(sound_path, session->rate(), error);
    if (!wav) return nullptr;
    session->add(std::move(wav));
  }
  if (!options.screenshot.empty()) session->add(make_screenshot_output(options.screenshot));
  if (!options.memory_dump.empty()) session->add(make_memory_dump_output(options.memory_dump, machine));
  if (!options.midi_capture.empty()) session->add(make_midi_capture_output(options.midi_capture, machine));
  if (!options.opl_capture.empty()) session->add(make_opl_capture_output(options.opl_capture));
  if (!options.vgm_capture.empty()) session->add(make_vgm_capture_output(options.vgm_capture, machine));
  if (video) session->add(std::move(video));

  // A virtual clock renders sound only for an output that keeps it.
  const bool sound_heard = drive == SoundDrive::kAudioStream || !session->sound_outputs_.empty();
  if (drive != SoundDrive::kNone && sound_heard) {
    std::vector<std::string> messages;
    session->engine_ = make_sound_engine(options, messages);
    session->engine_->use_second_thread(drive == SoundDrive::kMachineTime);
    for (const auto& message : messages) tell(message);
  }

  // The one place that decides whether the PC has an MPU-401: with a MIDI
  // target that plays, or a capture that is a target of its own.
  const bool no_interface = options.midi_target == "none";
  if (no_interface && !options.midi_capture.empty())
    tell("--midi none leaves the PC without an MPU-401: " + options.midi_capture + " gets no notes");
  machine.mpu.present =
      !no_interface && ((session->engine_ && session->engine_->has_midi_target()) || !options.midi_capture.empty());

  session->hear_devices();
  return session;
}

void Session::add(std::unique_ptr<Output> output) {
  if (output->wants_sound()) sound_outputs_.push_back(output.get());
  pictures_ = std::max(pictures_, output->pictures());
  outputs_.push_back(std::move(output));
}

void Session::hear_devices() {
  machine_.opl.listener = [this](uint64_t time, uint8_t reg, uint8_t value) {
    if (engine_) {
      if (drive_ == SoundDrive::kMachineTime) render_ahead(time);
      engine_->opl_write(time, reg, value);
    }
    for (auto& output : outputs_) output->opl_write(time, reg, value);
  };
  machine_.mpu.listener = [this](uint64_t time, uint8_t value) {
    if (engine_) {
      if (drive_ == SoundDrive::kMachineTime) render_ahead(time);
      engine_->midi_byte(time, value);
    }
    for (auto& output : outputs_) output->midi_byte(time, value);
  };
}

void Session::picture(const Frame& frame, const emulated::Picture& picture) {
  for (auto& output : outputs_)
    if (output->pictures() == PicturesWanted::kEvery || (frame.last && output->pictures() == PicturesWanted::kLast))
      output->picture(frame, picture);
}

// A virtual clock: the sound up to the sample playing at `time`, so that a
// write at `time` sounds from there on.
void Session::render_to(uint64_t time) {
  const uint32_t rate = engine_->rate();
  const uint64_t sample = sound::sample_at(time, rate);
  buffer_.resize(2 * kRenderFrames);
  while (engine_->rendered() < sample) {
    const auto frames = static_cast<size_t>(std::min<uint64_t>(sample - engine_->rendered(), kRenderFrames));
    engine_->render(buffer_.data(), frames);
    for (Output* output : sound_outputs_) output->sound(buffer_.data(), frames);
  }
}

// The writes wait in the engine, each for its sample, until a whole run of
// frames can be rendered.
void Session::render_ahead(uint64_t time) {
  if (sound::sample_at(time, engine_->rate()) >= engine_->rendered() + kRenderFrames) render_to(time);
}

void Session::render_audio(int16_t* stereo, size_t frames) {
  sound::render_machine_sound(machine_, *engine_, stereo, frames);
  for (Output* output : sound_outputs_) output->sound(stereo, frames);
}

std::vector<std::string> Session::finish() {
  if (finished_) return {};
  finished_ = true;
  if (engine_ && drive_ == SoundDrive::kMachineTime) render_to(machine_.now());
  std::vector<std::string> errors;
  for (auto& output : outputs_) {
    std::string error = output->finish(machine_.now());
    if (!error.empty()) errors.push_back(std::move(error));
  }
  return errors;
}

}  // namespace host
