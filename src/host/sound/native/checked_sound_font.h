// A sound font opened, checked, and given to FluidSynth as it was checked.
// FluidSynth reads a font again after loading it: each time a program's
// samples are first needed it opens the file anew and reads its headers.
// Here every such read is served from the bytes the check judged, and the
// sample data from the file held open since the check, so a font changed
// or replaced on disk in the meantime never reaches the library.
#pragma once

#include <memory>
#include <string>

#include "host/sound/native/soundfont_check.h"

typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_hashtable_t fluid_settings_t;

namespace host::sound {

class OpenSoundFont {
 public:
  // Opens and checks the sound font at `path`. Without a usable one,
  // returns nothing and sets `message` to one line that names `path` and
  // the cause ("sound font 'x' is a folder", "cannot read sound font 'x':
  // Permission denied", "'x' is not a usable SoundFont 2 file: ...").
  static std::shared_ptr<OpenSoundFont> open(const std::string& path, std::string& message);
  ~OpenSoundFont();
  OpenSoundFont(const OpenSoundFont&) = delete;
  OpenSoundFont& operator=(const OpenSoundFont&) = delete;

  // Gives `synth` (made with `settings`) a loader that reads this font and
  // no file; returns the name to load it by with fluid_synth_sfload.
  std::string add_loader(fluid_synth_t* synth, fluid_settings_t* settings) const;

  // Serves `count` bytes at `offset` to FluidSynth.
  bool read(uint64_t offset, uint8_t* out, uint64_t count) const;
  uint64_t size() const { return checked_.size; }

 private:
  OpenSoundFont(int fd, CheckedSoundFont checked);
  int fd_;
  CheckedSoundFont checked_;
  std::string name_;
};

}  // namespace host::sound
