#include "screen/vga_write_path.h"

#include "pc/ports.h"

namespace {

constexpr uint16_t kSequencerIndex = 0x3C4;
constexpr uint16_t kSequencerData = 0x3C5;
constexpr uint16_t kGraphicsIndex = 0x3CE;
constexpr uint16_t kGraphicsData = 0x3CF;
constexpr uint8_t kMapMask = 2;
constexpr uint8_t kReadMapSelect = 4;
constexpr uint8_t kGraphicsModeRegister = 5;
constexpr uint8_t kBitMask = 8;

void set_graphics(uint8_t index, uint8_t value) {
  pc::out8(kGraphicsIndex, index);
  pc::out8(kGraphicsData, value);
}

}  // namespace

void set_map_mask(uint8_t planes) {
  pc::out8(kSequencerIndex, kMapMask);
  pc::out8(kSequencerData, planes);
}

void set_read_map(uint8_t plane) { set_graphics(kReadMapSelect, plane); }

void set_write_mode(uint8_t mode) {
  pc::out8(kGraphicsIndex, kGraphicsModeRegister);
  const uint8_t value = pc::in8(kGraphicsData);
  pc::out8(kGraphicsData, static_cast<uint8_t>((value & ~3u) | mode));
}

void set_bit_mask(uint8_t mask) { set_graphics(kBitMask, mask); }
