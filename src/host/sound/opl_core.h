// An OPL2 synthesis core: register writes in, 16-bit stereo samples out,
// and what a table of cores (sound_tables.h) holds for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace host::sound {

class OplCore {
 public:
  virtual ~OplCore() = default;
  virtual void write(uint8_t reg, uint8_t value) = 0;
  // Renders `frames` interleaved left/right frames.
  virtual void render(int16_t* stereo, size_t frames) = 0;
  // The core's output for the same registers differs by core; this brings
  // them to one level.
  virtual float level() const { return 1.0f; }
  virtual const char* name() const = 0;
};

struct OplCoreKind {
  const char* name;
  std::unique_ptr<OplCore> (*make)(uint32_t rate);
  const char* description;
};

}  // namespace host::sound
