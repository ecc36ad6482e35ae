/*
 * Wraps AdPlug's OPL emulators in the OplCore interface and picks one by name. make_opl_core()
 * builds the chip at the wanted rate and hands it to AdplugCore, which owns it, initializes it and
 * passes register writes and rendering on. An unknown name still yields a core, nuked, with the
 * reason in `message`.
 */
#include "host/sound/opl_core.h"

#include <adplug/emuopl.h>
#include <adplug/nemuopl.h>
#include <adplug/wemuopl.h>

namespace host::sound {

namespace {

class AdplugCore : public OplCore {
 public:
  // `name` is kept as a pointer, so it must outlive the core, as the literals passed below do.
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
  // Not applied by render(): a mame sample of 2000 comes out as 2000, and this 0.5 brings it to
  // the others' 1000.
  float level_;
};

std::unique_ptr<OplCore> make_nuked(uint32_t rate) {
  // Nuked OPL3 always renders interleaved stereo; without the OPL3 enable
  // bit it behaves as an OPL2 on both sides.
  return std::make_unique<AdplugCore>(std::make_unique<CNemuopl>(static_cast<int>(rate)), "nuked", 1.0f);
}

}  // namespace

std::unique_ptr<OplCore> make_opl_core(const std::string& name, uint32_t rate, std::string& message) {
  const int r = static_cast<int>(rate);
  if (name == "nuked") return make_nuked(rate);
  if (name == "dosbox") return std::make_unique<AdplugCore>(std::make_unique<CWemuopl>(r, true, true), "dosbox", 1.0f);
  if (name == "mame") {
    auto chip = std::make_unique<CEmuopl>(r, true, true);
    chip->settype(Copl::TYPE_OPL2);
    // MAME's core puts out twice the others' amplitude for the same registers.
    return std::make_unique<AdplugCore>(std::move(chip), "mame", 0.5f);
  }
  message = unknown_opl_core_message(name);
  return make_nuked(rate);
}

bool known_opl_core(const std::string& name) { return name == "nuked" || name == "dosbox" || name == "mame"; }

std::string unknown_opl_core_message(const std::string& name) {
  return "unknown OPL core '" + name + "' (nuked, dosbox or mame): using nuked";
}

}  // namespace host::sound
