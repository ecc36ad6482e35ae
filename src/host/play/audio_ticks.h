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

#include "pc/emulated/machine.h"

namespace host {

class AudioTicks {
 public:
  // Fills a buffer of the device with sound, letting the machine's time
  // run by as much (Session::render_audio).
  using Render = std::function<void(int16_t* stereo, size_t frames)>;

  explicit AudioTicks(emulated::Machine& machine);
  ~AudioTicks();
  AudioTicks(const AudioTicks&) = delete;
  AudioTicks& operator=(const AudioTicks&) = delete;

  // Opens the audio device at `rate`, still paused; false with `error` set
  // when there is no device.
  bool open(uint32_t rate, std::string& error);
  void start(Render render);
  // Returns once a tick has come since the last call, or after `longest`.
  void wait(std::chrono::microseconds longest);

 private:
  bool open_device(uint32_t rate, std::string& error);
  static void callback(void* self, Uint8* stream, int bytes);

  emulated::Machine& machine_;
  Render render_;
  SDL_AudioDeviceID device_ = 0;
  std::mutex mutex_;
  std::condition_variable ticked_;
  uint64_t ticks_seen_ = 0;
};

}  // namespace host
