/*
 * Sets up the recorders a run is asked for, feeds them while it plays and closes them at the end.
 * The MIDI, OPL and VGM recorders are attached to the machine in open(); the video and the wave
 * file get their data through picture_shown() and sound_rendered(). finish() stamps the device
 * streams with the machine's time, so the machine must still exist then.
 */
#include "host/play/play_captures.h"

#include <cstdio>

#include "frame/frame_clock.h"
#include "host/sound/device_listeners.h"
#include "host/sound/sound_engine.h"
#include "host/render/video_output.h"

namespace host {

bool PlayCaptures::open(const Options& options, emulated::Machine& machine, bool with_sound, std::string& error) {
  machine_ = &machine;
  if (!options.video.empty()) {
    video_ = capture::VideoWriter::open(options.video, error);
    if (!video_) return false;
  }
  // A video without a wave file of its own may still need sound: it is recorded to a path kept in
  // video_sound_path_, and finish() deletes that file. A wave file the user named is kept.
  wav_path_ = options.wav.empty() ? video_sound_path(options) : options.wav;
  if (!wav_path_.empty()) {
    if (!with_sound) {
      std::fprintf(stderr, "stormharbour: no sound is played, so none is recorded\n");
      wav_path_.clear();
    } else {
      wav_ = capture::WavWriter::create(wav_path_, sound::kDefaultRate, error);
      if (!wav_) return false;
      if (options.wav.empty()) video_sound_path_ = wav_path_;
    }
  }
  if (!options.midi_capture.empty()) {
    midi_path_ = options.midi_capture;
    midi_ = std::make_shared<capture::MidiFileWriter>(kFrameClockDivisor);
    if (options.midi_target != "none") machine.mpu.present = true;
    // The listener holds its own share of the writer, so the writer lives as long as the listener
    // can be called.
    sound::add_midi_listener(machine, [midi = midi_](uint64_t time, uint8_t value) { midi->receive(time, value); });
  }
  if (!options.opl_capture.empty()) {
    dro_path_ = options.opl_capture;
    dro_ = std::make_shared<capture::DroWriter>();
    sound::add_opl_listener(machine,
                            [dro = dro_](uint64_t time, uint8_t reg, uint8_t value) { dro->write(time, reg, value); });
  }
  if (!options.vgm_capture.empty()) {
    vgm_path_ = options.vgm_capture;
    vgm_ = VgmCapture::attach(machine);
  }
  return true;
}

void PlayCaptures::picture_shown(const emulated::Picture& picture) {
  if (!video_) return;
  // One video frame per frame period of machine time, as the sound counts it.
  const long due = static_cast<long>(machine_->now() / kFrameClockDivisor) + 1;
  // At 2.5 frame periods due is 3; with one frame written so far, the picture is added twice. A
  // call within a period already covered adds nothing.
  for (; video_frames_ < due; ++video_frames_) video_->add_frame(picture);
}

std::string PlayCaptures::finish() {
  std::string errors;
  auto note = [&errors](const std::string& error) {
    if (error.empty()) return;
    if (!errors.empty()) errors += "; ";
    errors += error;
  };
  if (wav_) note(wav_->close());
  if (midi_) note(midi_->save(midi_path_, machine_->now()));
  if (dro_) note(dro_->save(dro_path_, machine_->now()));
  if (vgm_) note(vgm_->save(vgm_path_, machine_->now()));
  // The wave file is closed above before the video is given its path, and a temporary one is
  // removed only afterwards.
  if (video_) note(video_->finish(wav_ ? wav_path_ : ""));
  if (!video_sound_path_.empty()) std::remove(video_sound_path_.c_str());
  return errors;
}

}  // namespace host
