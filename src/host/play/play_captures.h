// What a played run records when asked: the video, the mixed sound as it
// went to the audio device, and the two device streams.
#pragma once

#include <memory>
#include <string>

#include "host/capture/dro_writer.h"
#include "host/capture/midi_file_writer.h"
#include "host/capture/video_writer.h"
#include "host/capture/wav_writer.h"
#include "host/core/options.h"
#include "host/core/vgm_capture.h"
#include "pc/emulated/machine.h"

namespace host {

class PlayCaptures {
 public:
  // Opens what the options ask for before the run starts; false, with a
  // one-line `error`, when a file cannot be made. `with_sound`: whether the
  // run has an audio stream to record.
  bool open(const Options& options, emulated::Machine& machine, bool with_sound, std::string& error);

  // From the audio callback: the frames just sent to the device.
  void sound_rendered(const int16_t* stereo, size_t frames) {
    if (wav_) wav_->append(stereo, frames);
  }
  // From the foreground between frames: the picture stands for every frame
  // period up to the machine's time.
  void picture_shown(const emulated::Picture& picture);
  bool wants_pictures() const { return video_ != nullptr; }

  // After the run: closes everything. An empty string, or what went wrong.
  std::string finish();

 private:
  emulated::Machine* machine_ = nullptr;
  std::unique_ptr<capture::VideoWriter> video_;
  std::unique_ptr<capture::WavWriter> wav_;
  std::shared_ptr<capture::MidiFileWriter> midi_;
  std::shared_ptr<capture::DroWriter> dro_;
  std::shared_ptr<VgmCapture> vgm_;
  std::string wav_path_, midi_path_, dro_path_, vgm_path_, video_sound_path_;
  long video_frames_ = 0;
};

}  // namespace host
