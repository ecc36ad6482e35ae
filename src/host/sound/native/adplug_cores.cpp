#include "host/sound/opl_core.h"
#include "host/sound/native/native_sound_tables.h"

#include <adplug/emuopl.h>
#include <adplug/nemuopl.h>
#include <adplug/wemuopl.h>

namespace host::sound {

namespace {

class AdplugCore : public OplCore {
 public:
  AdplugCore(std::unique_ptr<Copl> chip, const char* name, float level)
      : chip_(std::move(chip)), name_(name), level_(level) {
    chip_->init();
  }
  void write(uint8_t reg, uint8_t value) override { chip_->write(reg, value); }
  void render(int16_t* stereo, size_t frames) override { chip_->update(stereo, static_cast<int>(frames)); }
  float level() const override { return level_; }
  const char* name() const override { return name_; }

 private:
  std::unique_ptr<Copl> chip_;
  const char* name_;
  float level_;
};

std::unique_ptr<OplCore> make_nuked(uint32_t rate) {
  // Nuked OPL3 always renders interleaved stereo; without the OPL3 enable
  // bit it behaves as an OPL2 on both sides.
  return std::make_unique<AdplugCore>(std::make_unique<CNemuopl>(static_cast<int>(rate)), "nuked", 1.0f);
}

std::unique_ptr<OplCore> make_dosbox(uint32_t rate) {
  return std::make_unique<AdplugCore>(std::make_unique<CWemuopl>(static_cast<int>(rate), true, true), "dosbox", 1.0f);
}

std::unique_ptr<OplCore> make_mame(uint32_t rate) {
  auto chip = std::make_unique<CEmuopl>(static_cast<int>(rate), true, true);
  chip->settype(Copl::TYPE_OPL2);
  // MAME's core puts out twice the others' amplitude for the same registers.
  return std::make_unique<AdplugCore>(std::move(chip), "mame", 0.5f);
}

constexpr OplCoreKind kOplCores[] = {
    {"nuked", make_nuked, "Nuked OPL3"},
    {"dosbox", make_dosbox, "DOSBox's OPL2 emulator"},
    {"mame", make_mame, "MAME's YM3812 emulator"},
};

}  // namespace

std::span<const OplCoreKind> native_opl_cores() { return kOplCores; }

}  // namespace host::sound
