// Ticks from the audio stream: the audio callback renders the synthesizers
// and runs the timer interrupt at each tick's exact sample position, so the
// music never drifts from the sound. The foreground only waits.
#pragma once

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "host/sound/sound_engine.h"
#include "pc/emulated/machine.h"

namespace host {

class AudioTicks {
 public:
  AudioTicks(emulated::Machine& machine, sound::SoundEngine& engine);
  ~AudioTicks();
  AudioTicks(const AudioTicks&) = delete;
  AudioTicks& operator=(const AudioTicks&) = delete;

  // Opens the audio device, still paused; false with `error` set when there
  // is no device.
  bool open(std::string& error);
  void start() { SDL_PauseAudioDevice(device_, 0); }
  // Returns once a tick has come since the last call, or after `longest`.
  void wait(std::chrono::microseconds longest);

  // Called from the audio thread with every buffer sent to the device; set
  // before start().
  std::function<void(const int16_t* stereo, size_t frames)> rendered;

 private:
  bool open_device(std::string& error);
  static void callback(void* self, Uint8* stream, int bytes);

  emulated::Machine& machine_;
  sound::SoundEngine& engine_;
  SDL_AudioDeviceID device_ = 0;
  std::mutex mutex_;
  std::condition_variable ticked_;
  uint64_t ticks_seen_ = 0;
};

}  // namespace host
