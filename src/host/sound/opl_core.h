// An OPL2 synthesis core: register writes in, 16-bit stereo samples out, and
// the table of the cores there are, which --opl chooses from by name.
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

// The OPL2 emulator cores the build has (libadplug's natively); the first
// is the default.
std::span<const OplCoreKind> opl_cores();

// The core of that name, or nullptr.
inline const OplCoreKind* find_opl_core(std::string_view name) {
  for (const OplCoreKind& core : opl_cores())
    if (name == core.name) return &core;
  return nullptr;
}

}  // namespace host::sound
