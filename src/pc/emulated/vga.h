// The VGA as the intro drives it: four 64 KB planes with their latches, the
// sequencer, the graphics controller's write and read logic, the attribute
// controller and the DAC. The picture is computed through the same registers
// a real card uses: plane bits -> Color Plane Enable -> palette register ->
// Mode Control / Color Select -> DAC. Each register write is decoded once
// into the named fields the memory accesses and the picture use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace emulated {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kBytesPerRow = 80;

// A picture as the host shows it: one 4-bit pixel value per pixel, and the
// colour (8 bits a channel) that the card shows for each of the 16 values.
struct Picture {
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};
  std::array<std::array<uint8_t, 3>, 16> palette{};
};

// A 6-bit DAC value on an 8-bit channel.
constexpr uint8_t widen_dac(uint8_t value) {
  return static_cast<uint8_t>(value * 4 + value / 16);
}

// The graphics controller's registers as its logic uses them.
struct GraphicsLogic {
  uint8_t set_reset = 0;         // register 0: a colour for write modes 0 and 3
  uint8_t enable_set_reset = 0;  // register 1: planes that take set/reset in write mode 0
  uint8_t color_compare = 0;     // register 2: read mode 1's colour
  uint8_t rotate_count = 0;      // register 3, bits 2-0
  uint8_t logical_function = 0;  // register 3, bits 4-3: 0 replace, 1 AND, 2 OR, 3 XOR
  uint8_t read_plane = 0;        // register 4, bits 1-0: the plane read mode 0 returns
  uint8_t write_mode = 0;        // register 5, bits 1-0
  uint8_t read_mode = 0;         // register 5, bit 3
  uint8_t color_dont_care = 0;   // register 7: planes that read mode 1 compares
  uint8_t bit_mask = 0;          // register 8: bits the write takes from the data
};

// The attribute controller's registers as the picture uses them.
struct AttributeLogic {
  bool palette_source = true;        // address bit 5: the palette registers drive the display
  bool select_gives_bits_5_4 = false;  // Mode Control bit 7: DAC index bits 5-4 from Color Select
  uint8_t plane_enable = 0x0F;       // Color Plane Enable
  uint8_t select_bits_7_6 = 0;       // Color Select bits 3-2, as DAC index bits 7-6
  uint8_t select_bits_5_4 = 0;       // Color Select bits 1-0, as DAC index bits 5-4
};

enum GraphicsRegister : uint8_t {
  kSetReset = 0,
  kEnableSetReset = 1,
  kColorCompare = 2,
  kDataRotate = 3,
  kReadMapSelect = 4,
  kGraphicsMode = 5,
  kColorDontCare = 7,
  kBitMask = 8,
};

enum AttributeRegister : uint8_t {
  kModeControl = 0x10,
  kOverscan = 0x11,
  kColorPlaneEnable = 0x12,
  kColorSelect = 0x14,
};

enum SequencerRegister : uint8_t {
  kMapMask = 2,
};

class Vga {
 public:
  Vga();
  // The direct path points into the planes.
  Vga(const Vga&) = delete;
  Vga& operator=(const Vga&) = delete;

  // What BIOS mode 11h leaves behind.
  void set_mode_11h();

  // The byte access through the latches and the write logic. In the state
  // the sand draws in (see choose_paths) both go straight to the plane;
  // every other state takes the whole logic.
  uint8_t read(uint16_t offset) {
    uint8_t* const plane = direct_plane_;
    if (plane == nullptr) [[unlikely]]
      return read_through_logic(offset);
    const uint8_t value = plane[offset];
    direct_read_ = kDirectReadMade | uint32_t{value} << 16 | offset;
    return value;
  }
  void write(uint16_t offset, uint8_t value) {
    uint8_t* const plane = direct_plane_;
    if (plane == nullptr) [[unlikely]]
      return write_through_logic(offset, value);
    plane[offset] = value;
  }

  // The four latches as the last read left them.
  const std::array<uint8_t, 4>& latches();

  void port_write(uint16_t port, uint8_t value);
  // Ports the VGA does not answer read as 0xFF, like an empty bus.
  uint8_t port_read(uint16_t port);

  // The registers as the ports read them back.
  uint8_t sequencer(int index) const { return sequencer_[static_cast<size_t>(index)]; }
  uint8_t graphics(int index) const { return graphics_[static_cast<size_t>(index)]; }
  uint8_t attribute(int index) const { return attribute_[static_cast<size_t>(index)]; }
  uint8_t attribute_address() const { return attribute_address_; }
  const std::array<uint8_t, 3>& dac(int index) const { return dac_[static_cast<size_t>(index)]; }
  // Sets a register as its index and data ports would.
  void set_sequencer(uint8_t index, uint8_t value);
  void set_graphics(uint8_t index, uint8_t value);

  // The 6-bit DAC colour shown for 4-bit pixel value v.
  std::array<uint8_t, 3> shown_colour(uint8_t v) const;
  void render(Picture& picture) const;

  std::array<std::array<uint8_t, 65536>, 4> planes{};

 private:
  [[gnu::noinline]] uint8_t read_through_logic(uint16_t offset);
  [[gnu::noinline]] void write_through_logic(uint16_t offset, uint8_t value);
  uint8_t write_plane(int plane, uint8_t value) const;
  void decode_graphics();
  void decode_attributes();
  // Decided after each register write: the direct plane while write mode
  // 0 has no set/reset, rotation or logical function on its one plane, the
  // Bit Mask is 0xFF and that plane is also the one read mode 0 returns.
  // Its latch is loaded on the way in and stays so: no other plane is
  // written, and a read there only notes its offset and byte in one word
  // (a word store, which unlike a byte store cannot alias the plane
  // pointer, so after the read the compiler knows the write is direct too).
  // The note becomes the latches on the way out or at a look.
  void choose_paths();
  void take_direct_read();
  // A read loads all four latches at once. The model fetches a latch from
  // the planes only when a write or a look needs it: until a plane is
  // written it still holds what the read saw.
  void load_latches(uint8_t plane_mask) {
    for (int p = 0; p < 4; ++p)
      if ((plane_mask & ~latches_loaded_) & (1 << p)) latches_[p] = planes[p][latch_offset_];
    latches_loaded_ |= plane_mask;
  }

  std::array<uint8_t, 5> sequencer_{};
  std::array<uint8_t, 9> graphics_{};
  std::array<uint8_t, 0x15> attribute_{};
  std::array<std::array<uint8_t, 3>, 256> dac_{};
  uint8_t sequencer_index_ = 0;
  uint8_t graphics_index_ = 0;
  // The attribute address register: index in bits 4-0, the palette address
  // source in bit 5.
  uint8_t attribute_address_ = 0x20;
  bool attribute_flip_flop_data_ = false;
  uint8_t dac_write_index_ = 0;
  uint8_t dac_read_index_ = 0;
  uint8_t dac_component_ = 0;
  uint8_t miscellaneous_output_ = 0;
  bool retrace_phase_ = false;

  // Decoded from the registers above when they are written.
  uint8_t map_mask_ = 0;
  GraphicsLogic logic_;
  AttributeLogic shown_;

  std::array<uint8_t, 4> latches_{};
  uint16_t latch_offset_ = 0;
  uint8_t latches_loaded_ = 0x0F;
  uint8_t* direct_plane_ = nullptr;
  int direct_index_ = 0;
  // A read on the direct plane since the last note was taken: the byte in
  // bits 23-16, the offset in bits 15-0.
  static constexpr uint32_t kDirectReadMade = 1u << 24;
  uint32_t direct_read_ = 0;
};

}  // namespace emulated
