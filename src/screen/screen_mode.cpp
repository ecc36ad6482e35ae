#include "screen/screen_mode.h"

#include "data/screen_palette.h"
#include "pc/bios.h"
#include "pc/cpu.h"
#include "pc/ports.h"

namespace {

constexpr uint16_t kInputStatus = 0x3DA;
constexpr uint16_t kAttributeWrite = 0x3C0;
constexpr uint16_t kAttributeRead = 0x3C1;
constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr uint8_t kModeControl = 0x10;
constexpr uint8_t kColorSelect = 0x14;
// Bits 5-4 of the DAC index from Color Select instead of the palette.
constexpr uint8_t kPaletteBits54Select = 0x80;
// The palette address source bit: the attribute controller shows the
// picture again.
constexpr uint8_t kPaletteAddressSource = 0x20;

}  // namespace

// Mode 11h is a two-colour mode; re-programming the attribute controller
// turns the four planes into a 16-colour index straight into the DAC.
void screen_init() {
  pc::bios_set_video_mode(kGraphicsMode);
  pc::interrupts_off();
  pc::in8(kInputStatus);
  pc::out8(kAttributeWrite, kModeControl);
  const uint8_t mode_control = pc::in8(kAttributeRead);
  pc::in8(kInputStatus);
  pc::out8(kAttributeWrite, kModeControl);
  pc::out8(kAttributeWrite, static_cast<uint8_t>(mode_control | kPaletteBits54Select));
  pc::out8(kAttributeWrite, kColorSelect);
  pc::out8(kAttributeWrite, 0x00);
  for (uint8_t i = 0; i < 16; ++i) {
    pc::out8(kAttributeWrite, i);
    pc::out8(kAttributeWrite, i);
  }
  pc::out8(kAttributeWrite, kColorSelect | kPaletteAddressSource);
  pc::out8(kAttributeWrite, 0x00);
  pc::out8(kDacWriteIndex, 0);
  for (uint8_t value : ScreenPalette) pc::out8(kDacData, value);
  pc::interrupts_on();
}
