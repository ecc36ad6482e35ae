// The OPL core table of the page: Nuked OPL3 compiled from its C
// source and driven exactly as libadplug's CNemuopl drives it natively
// (reset at the output rate, buffered register writes on the first
// register set, interleaved stereo through the resampling stream), so the
// page's FM sound is the native default's, sample for sample.
#include <memory>

#include "host/sound/opl_core.h"
#include "host/web/page_sound_tables.h"

extern "C" {
#include "nukedopl.h"
}

namespace host::sound {

namespace {

class NukedCore : public OplCore {
 public:
  explicit NukedCore(uint32_t rate) : chip_(std::make_unique<opl3_chip>()) { OPL3_Reset(chip_.get(), rate); }
  void write(uint8_t reg, uint8_t value) override { OPL3_WriteRegBuffered(chip_.get(), reg, value); }
  void render(int16_t* stereo, size_t frames) override {
    OPL3_GenerateStream(chip_.get(), stereo, static_cast<Bit32u>(frames));
  }
  const char* name() const override { return "nuked"; }

 private:
  std::unique_ptr<opl3_chip> chip_;
};

std::unique_ptr<OplCore> make_nuked(uint32_t rate) { return std::make_unique<NukedCore>(rate); }

constexpr OplCoreKind kOplCores[] = {
    {"nuked", make_nuked, "Nuked OPL3"},
};

}  // namespace

std::span<const OplCoreKind> page_opl_cores() { return kOplCores; }

}  // namespace host::sound
