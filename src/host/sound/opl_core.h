// An OPL2 synthesis core: register writes in, 16-bit stereo samples out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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

// The OPL2 emulator cores of libadplug: "nuked" (Nuked OPL3, the default),
// "dosbox" or "mame". An unknown name gets the default core and a one-line
// `message`.
std::unique_ptr<OplCore> make_opl_core(const std::string& name, uint32_t rate, std::string& message);

inline constexpr const char* kDefaultOplCore = "nuked";

bool known_opl_core(const std::string& name);
// The message for a core name that is none of the three.
std::string unknown_opl_core_message(const std::string& name);

}  // namespace host::sound
