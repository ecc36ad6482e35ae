#include "host/play/audio_output.h"

#include <alsa/asoundlib.h>

namespace host {

namespace {

// ALSA prints its own lines on standard error while SDL looks for a device;
// the one-line message about a missing device says it better.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

// About 12 ms at 44.1 kHz: low latency, and room for a slow frame.
constexpr Uint16 kBufferFrames = 512;

}  // namespace

bool AudioOutput::open(uint32_t rate, std::string& error) {
  snd_lib_error_set_handler(quiet_alsa);
  const bool opened = open_device(rate, error);
  snd_lib_error_set_handler(nullptr);
  return opened;
}

void AudioOutput::start(Render render) {
  render_ = std::move(render);
  SDL_PauseAudioDevice(device_, 0);
}

void AudioOutput::stop() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

bool AudioOutput::open_device(uint32_t rate, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // These drivers play nothing and pull the stream at their own uneven
  // pace; the monotonic clock keeps better time.
  const std::string driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
  if (driver == "dummy" || driver == "disk") {
    error = "SDL's '" + driver + "' audio driver plays nothing";
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(rate);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kBufferFrames;
  wanted.callback = callback;
  wanted.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (!device_) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

void AudioOutput::callback(void* self, Uint8* stream, int bytes) {
  auto& me = *static_cast<AudioOutput*>(self);
  const auto frames = static_cast<size_t>(bytes) / (2 * sizeof(int16_t));
  me.render_(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace host
