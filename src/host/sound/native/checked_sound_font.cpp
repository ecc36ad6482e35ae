#include "host/sound/native/checked_sound_font.h"

#include <fcntl.h>
#include <fluidsynth.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace host::sound {

namespace {

// FluidSynth's loader opens a font by name, through callbacks that are told
// nothing but the name; the names of the open fonts lead back to them.
std::mutex g_fonts_mutex;
std::map<std::string, std::weak_ptr<const OpenSoundFont>>& open_fonts() {
  static std::map<std::string, std::weak_ptr<const OpenSoundFont>> fonts;
  return fonts;
}

// A name no file can have (/dev/null is no folder), unique to each font
// opened, so FluidSynth's other loaders, tried after a failure, find
// nothing, and its sample cache never mixes two fonts.
std::string unique_name() {
  static std::atomic<unsigned> count{0};
  return "/dev/null/stormharbour-sound-font-" + std::to_string(++count);
}

struct Handle {
  std::shared_ptr<const OpenSoundFont> font;
  uint64_t position = 0;
};

void* open_callback(const char* name) {
  std::lock_guard<std::mutex> hold(g_fonts_mutex);
  const auto found = open_fonts().find(name ? name : "");
  if (found == open_fonts().end()) return nullptr;
  auto font = found->second.lock();
  return font ? new Handle{std::move(font)} : nullptr;
}

int read_callback(void* buffer, fluid_long_long_t count, void* opaque) {
  auto* handle = static_cast<Handle*>(opaque);
  if (count < 0 || static_cast<uint64_t>(count) > handle->font->size() - handle->position) return FLUID_FAILED;
  if (!handle->font->read(handle->position, static_cast<uint8_t*>(buffer), static_cast<uint64_t>(count)))
    return FLUID_FAILED;
  handle->position += static_cast<uint64_t>(count);
  return FLUID_OK;
}

int seek_callback(void* opaque, fluid_long_long_t offset, int origin) {
  auto* handle = static_cast<Handle*>(opaque);
  const auto size = static_cast<fluid_long_long_t>(handle->font->size());
  fluid_long_long_t base = 0;
  if (origin == SEEK_CUR)
    base = static_cast<fluid_long_long_t>(handle->position);
  else if (origin == SEEK_END)
    base = size;
  else if (origin != SEEK_SET)
    return FLUID_FAILED;
  if (offset < -base || offset > size - base) return FLUID_FAILED;
  handle->position = static_cast<uint64_t>(base + offset);
  return FLUID_OK;
}

fluid_long_long_t tell_callback(void* opaque) {
  return static_cast<fluid_long_long_t>(static_cast<Handle*>(opaque)->position);
}

int close_callback(void* opaque) {
  delete static_cast<Handle*>(opaque);
  return FLUID_OK;
}

// Reads the whole of `out` at `offset`, or says why not.
bool read_fully(int fd, uint64_t offset, uint8_t* out, uint64_t count, int& error) {
  while (count > 0) {
    const ssize_t got = pread(fd, out, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error = got < 0 ? errno : 0;
      return false;
    }
    out += got;
    offset += static_cast<uint64_t>(got);
    count -= static_cast<uint64_t>(got);
  }
  return true;
}

}  // namespace

std::shared_ptr<OpenSoundFont> OpenSoundFont::open(const std::string& path, std::string& message) {
  const std::string quoted = "'" + path + "'";
  // What the name leads to is looked at first, so a FIFO or a device is
  // never opened.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    message = errno == ENOENT ? "sound font " + quoted + " not found"
                              : "cannot read sound font " + quoted + ": " + std::strerror(errno);
    return nullptr;
  }
  const auto not_regular = [&](const struct stat& what) {
    message = "sound font " + quoted + (S_ISDIR(what.st_mode) ? " is a folder" : " is not a regular file");
    return nullptr;
  };
  if (!S_ISREG(info.st_mode)) return not_regular(info);
  // Should it have become a FIFO since, the open does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    message = "cannot read sound font " + quoted + ": " + std::strerror(errno);
    return nullptr;
  }
  if (fstat(fd, &info) != 0) {
    message = "cannot read sound font " + quoted + ": " + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  if (!S_ISREG(info.st_mode)) {
    close(fd);
    return not_regular(info);
  }
  int error = 0;
  std::string problem;
  auto checked = check_sound_font(
      static_cast<uint64_t>(info.st_size),
      [&](uint64_t offset, std::span<uint8_t> out) { return read_fully(fd, offset, out.data(), out.size(), error); },
      problem);
  if (!checked) {
    close(fd);
    if (!problem.empty())
      message = quoted + " is not a usable SoundFont 2 file: " + problem;
    else
      message = "cannot read sound font " + quoted + ": " +
                (error ? std::strerror(error) : "it got shorter while it was read");
    return nullptr;
  }
  std::shared_ptr<OpenSoundFont> font(new OpenSoundFont(fd, std::move(*checked)));
  std::lock_guard<std::mutex> hold(g_fonts_mutex);
  open_fonts()[font->name_] = font;
  return font;
}

OpenSoundFont::OpenSoundFont(int fd, CheckedSoundFont checked)
    : fd_(fd), checked_(std::move(checked)), name_(unique_name()) {}

OpenSoundFont::~OpenSoundFont() {
  {
    std::lock_guard<std::mutex> hold(g_fonts_mutex);
    open_fonts().erase(name_);
  }
  close(fd_);
}

std::string OpenSoundFont::add_loader(fluid_synth_t* synth, fluid_settings_t* settings) const {
  fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
  fluid_sfloader_set_callbacks(loader, open_callback, read_callback, seek_callback, tell_callback, close_callback);
  // Tried before the synth's own loaders.
  fluid_synth_add_sfloader(synth, loader);
  return name_;
}

bool OpenSoundFont::read(uint64_t offset, uint8_t* out, uint64_t count) const {
  // The checked parts, and between them the sample data from the file.
  while (count > 0) {
    const CheckedSoundFont::Part* part = nullptr;
    for (const auto& p : checked_.parts)
      if (offset < p.offset + p.bytes.size()) {
        part = &p;
        break;
      }
    uint64_t step;
    if (part && offset >= part->offset) {
      step = std::min(count, part->offset + part->bytes.size() - offset);
      std::memcpy(out, part->bytes.data() + (offset - part->offset), step);
    } else {
      step = std::min(count, (part ? part->offset : checked_.size) - offset);
      int error = 0;
      if (!read_fully(fd_, offset, out, step, error)) return false;
    }
    out += step;
    offset += step;
    count -= step;
  }
  return true;
}

}  // namespace host::sound
