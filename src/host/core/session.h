// The shared core of every backend: one run of the intro on a machine, with
// the sound devices and the outputs the options ask for, each made once. A
// backend hands it pictures, lets it hear the devices and drives its sound;
// the session never knows whether a window, a headless run or a page is
// behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/core/options.h"
#include "host/core/output.h"
#include "host/sound/sound_engine.h"
#include "pc/emulated/machine.h"

namespace host {

// Who moves the sound along.
enum class SoundDrive {
  kNone,          // no sound at all: nothing to hear, nothing to record
  kMachineTime,   // the session renders it as far as the machine's time has gone (a virtual clock)
  kAudioStream,   // the backend's audio device pulls it, and the ticks with it (render_audio)
};

class Session {
 public:
  // Makes the sound devices and the outputs, hears the machine's devices
  // and decides whether the PC has an MPU-401. A device that cannot be had
  // gets a one-line message on stderr and the run goes on without it; an
  // output that cannot be made returns nothing with a one-line `error`:
  // the run should not start.
  static std::unique_ptr<Session> open(const Options& options, emulated::Machine& machine, SoundDrive drive,
                                       std::string& error);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Which pictures the outputs want; the backend renders no others for them.
  PicturesWanted pictures() const { return pictures_; }
  void picture(const Frame& frame, const emulated::Picture& picture);

  // kAudioStream: for the audio callback. Renders the next `frames` frames
  // and lets the machine's time run with them (sound/machine_sound.h).
  void render_audio(int16_t* stereo, size_t frames);
  // The engine's sample rate, for opening an audio device.
  uint32_t rate() const { return sound::kDefaultRate; }

  // After the run: the rest of the sound, then every output in the order
  // made. What went wrong, one line each.
  std::vector<std::string> finish();

 private:
  Session(emulated::Machine& machine, SoundDrive drive);
  void hear_devices();
  void render_to(uint64_t time);
  void render_ahead(uint64_t time);
  void add(std::unique_ptr<Output> output);

  emulated::Machine& machine_;
  SoundDrive drive_;
  std::unique_ptr<sound::SoundEngine> engine_;
  std::vector<std::unique_ptr<Output>> outputs_;
  std::vector<Output*> sound_outputs_;
  PicturesWanted pictures_ = PicturesWanted::kNone;
  std::vector<int16_t> buffer_;
  bool finished_ = false;
};

}  // namespace host
