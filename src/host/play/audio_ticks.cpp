#include "host/play/audio_ticks.h"

#include <alsa/asoundlib.h>

namespace host {

namespace {

// ALSA prints its own lines on standard error while SDL looks for a device;
// the one-line message about a missing device says it better.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

// About 12 ms at 44.1 kHz: low latency, and room for a slow frame.
constexpr Uint16 kBufferFrames = 512;
}  // namespace

AudioTicks::AudioTicks(emulated::Machine& machine) : machine_(machine) {}

AudioTicks::~AudioTicks() {
  if (device_) SDL_CloseAudioDevice(device_);
}

bool AudioTicks::open(uint32_t rate, std::string& error) {
  snd_lib_error_set_handler(quiet_alsa);
  const bool opened = open_device(rate, error);
  snd_lib_error_set_handler(nullptr);
  return opened;
}

void AudioTicks::start(Render render) {
  render_ = std::move(render);
  SDL_PauseAudioDevice(device_, 0);
}

bool AudioTicks::open_device(uint32_t rate, std::string& error) {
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

void AudioTicks::callback(void* self, Uint8* stream, int bytes) {
  auto& me = *static_cast<AudioTicks*>(self);
  const auto frames = static_cast<size_t>(bytes) / (2 * sizeof(int16_t));
  auto* stereo = reinterpret_cast<int16_t*>(stream);
  me.render_(stereo, frames);
  {
    std::lock_guard<std::mutex> hold(me.mutex_);
  }
  me.ticked_.notify_all();
}

void AudioTicks::wait(std::chrono::microseconds longest) {
  std::unique_lock<std::mutex> hold(mutex_);
  ticked_.wait_for(hold, longest, [this] { return machine_.ticks_delivered() != ticks_seen_; });
  ticks_seen_ = machine_.ticks_delivered();
}

}  // namespace host
