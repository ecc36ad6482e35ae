// The window's audio device: SDL pulls the sound buffer by buffer on a
// thread of its own; each buffer comes from the run (IntroRun::render_audio),
// which lets the machine's time run with it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

namespace host {

class AudioOutput {
 public:
  using Render = std::function<void(int16_t* stereo, size_t frames)>;

  AudioOutput() = default;
  ~AudioOutput() { stop(); }
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the device at `rate`, still paused; false with `error` set when
  // there is none.
  bool open(uint32_t rate, std::string& error);
  void start(Render render);
  // Closes the device: once it returns no buffer is asked for any more.
  void stop();
  bool is_open() const { return device_ != 0; }

 private:
  bool open_device(uint32_t rate, std::string& error);
  static void callback(void* self, Uint8* stream, int bytes);

  Render render_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace host
