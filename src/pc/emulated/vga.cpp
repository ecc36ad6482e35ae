#include "pc/emulated/vga.h"

namespace emulated {

namespace {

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

uint8_t rotate_right(uint8_t value, int count) {
  count &= 7;
  return static_cast<uint8_t>((value >> count) | (value << (8 - count)));
}

// Spreads the 8 bits of a plane byte over 8 bytes, leftmost pixel first.
struct Spread {
  std::array<uint64_t, 256> table{};
  Spread() {
    for (int b = 0; b < 256; ++b)
      for (int bit = 0; bit < 8; ++bit)
        if (b & (0x80 >> bit)) table[b] |= uint64_t{1} << (8 * bit);
  }
};
const Spread kSpread;

}  // namespace

Vga::Vga() { set_mode_11h(); }

void Vga::set_mode_11h() {
  for (auto& plane : planes) plane.fill(0);
  direct_read_ = 0;
  latches_.fill(0);
  latches_loaded_ = 0x0F;
  sequencer = {0x00, 0x01, 0x0F, 0x00, 0x02};
  graphics = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF};
  attribute.fill(0);
  attribute[0] = 0x00;
  for (int i = 1; i < 16; ++i) attribute[i] = 0x3F;
  attribute[kModeControl] = 0x01;
  attribute[kOverscan] = 0x00;
  attribute[kColorPlaneEnable] = 0x0F;
  attribute[0x13] = 0x00;
  attribute[kColorSelect] = 0x00;
  attribute_address = 0x20;
  attribute_flip_flop_data = false;
  miscellaneous_output = 0xE3;
  // The BIOS's default colours: the 64 EGA colours, black first, white at 63.
  for (int i = 0; i < 256; ++i) {
    const int c = i & 63;
    dac[i] = {static_cast<uint8_t>(((c >> 2) & 1) * 42 + ((c >> 5) & 1) * 21),
              static_cast<uint8_t>(((c >> 1) & 1) * 42 + ((c >> 4) & 1) * 21),
              static_cast<uint8_t>((c & 1) * 42 + ((c >> 3) & 1) * 21)};
  }
  dac_write_index = dac_read_index = dac_component = 0;
  choose_paths();
}

const std::array<uint8_t, 4>& Vga::latches() {
  take_direct_read();
  load_latches(0x0F);
  return latches_;
}

void Vga::take_direct_read() {
  if (direct_read_ == 0) return;
  latch_offset_ = static_cast<uint16_t>(direct_read_);
  latches_[direct_index_] = static_cast<uint8_t>(direct_read_ >> 16);
  latches_loaded_ = static_cast<uint8_t>(1 << direct_index_);
  direct_read_ = 0;
}

void Vga::choose_paths() {
  take_direct_read();
  const uint8_t mode = graphics[kGraphicsMode];
  const uint8_t map_mask = sequencer[2] & 0x0F;
  const int read_map = graphics[kReadMapSelect] & 3;
  const bool direct = (mode & 0x0B) == 0 && (graphics[kEnableSetReset] & map_mask) == 0 &&
                      graphics[kDataRotate] == 0 && graphics[kBitMask] == 0xFF && map_mask == (1 << read_map);
  direct_plane_ = direct ? planes[read_map].data() : nullptr;
  direct_index_ = read_map;
  if (direct) load_latches(map_mask);
}

uint8_t Vga::read_through_logic(uint16_t offset) {
  latch_offset_ = offset;
  if (graphics[kGraphicsMode] & 0x08) {
    // Read mode 1: a bit is set where every plane that counts matches the
    // compare colour.
    latches_loaded_ = 0;
    load_latches(0x0F);
    uint8_t result = 0xFF;
    for (int p = 0; p < 4; ++p) {
      if (!(graphics[kColorDontCare] & (1 << p))) continue;
      const uint8_t want = (graphics[kColorCompare] & (1 << p)) ? 0xFF : 0x00;
      result &= static_cast<uint8_t>(~(latches_[p] ^ want));
    }
    return result;
  }
  const int plane = graphics[kReadMapSelect] & 3;
  latches_[plane] = planes[plane][offset];
  latches_loaded_ = static_cast<uint8_t>(1 << plane);
  return latches_[plane];
}

uint8_t Vga::write_plane(int plane, uint8_t value) const {
  const uint8_t mode = graphics[kGraphicsMode] & 3;
  const uint8_t latch = latches_[plane];
  const bool set_reset_bit = graphics[kSetReset] & (1 << plane);
  uint8_t mask = graphics[kBitMask];
  uint8_t data;
  switch (mode) {
    case 0:
      data = (graphics[kEnableSetReset] & (1 << plane)) ? (set_reset_bit ? 0xFF : 0x00)
                                                        : rotate_right(value, graphics[kDataRotate]);
      break;
    case 1:
      return latch;
    case 2:
      data = (value & (1 << plane)) ? 0xFF : 0x00;
      break;
    default:
      mask &= rotate_right(value, graphics[kDataRotate]);
      data = set_reset_bit ? 0xFF : 0x00;
      break;
  }
  switch ((graphics[kDataRotate] >> 3) & 3) {
    case 1: data &= latch; break;
    case 2: data |= latch; break;
    case 3: data ^= latch; break;
    default: break;
  }
  return static_cast<uint8_t>((data & mask) | (latch & ~mask));
}

void Vga::write_through_logic(uint16_t offset, uint8_t value) {
  const uint8_t map_mask = sequencer[2] & 0x0F;
  if (map_mask & ~latches_loaded_) load_latches(map_mask);
  // Write mode 0 without set/reset, rotation or a logical function: the
  // byte through the bit mask, the rest from the latches.
  if ((graphics[kGraphicsMode] & 3) == 0 && (graphics[kEnableSetReset] & map_mask) == 0 &&
      graphics[kDataRotate] == 0) {
    const uint8_t mask = graphics[kBitMask];
    for (int p = 0; p < 4; ++p)
      if (map_mask & (1 << p))
        planes[p][offset] = static_cast<uint8_t>((value & mask) | (latches_[p] & ~mask));
    return;
  }
  for (int p = 0; p < 4; ++p)
    if (map_mask & (1 << p)) planes[p][offset] = write_plane(p, value);
}

void Vga::port_write(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x3C0:
      if (!attribute_flip_flop_data) {
        attribute_address = value & 0x3F;
      } else if ((attribute_address & 0x1F) < attribute.size()) {
        attribute[attribute_address & 0x1F] = value;
      }
      attribute_flip_flop_data = !attribute_flip_flop_data;
      break;
    case 0x3C2: miscellaneous_output = value; break;
    case 0x3C4: sequencer_index = value; break;
    case 0x3C5:
      if (sequencer_index < sequencer.size()) sequencer[sequencer_index] = value;
      choose_paths();
      break;
    case 0x3C7: dac_read_index = value; dac_component = 0; break;
    case 0x3C8: dac_write_index = value; dac_component = 0; break;
    case 0x3C9:
      dac[dac_write_index][dac_component] = value & 0x3F;
      if (++dac_component == 3) {
        dac_component = 0;
        ++dac_write_index;
      }
      break;
    case 0x3CE: graphics_index = value; break;
    case 0x3CF:
      if (graphics_index < graphics.size()) graphics[graphics_index] = value;
      choose_paths();
      break;
    default: break;
  }
}

uint8_t Vga::port_read(uint16_t port) {
  switch (port) {
    case 0x3C0: return attribute_address;
    case 0x3C1:
      return (attribute_address & 0x1F) < attribute.size() ? attribute[attribute_address & 0x1F] : 0;
    case 0x3C4: return sequencer_index;
    case 0x3C5: return sequencer_index < sequencer.size() ? sequencer[sequencer_index] : 0;
    case 0x3C9: {
      const uint8_t value = dac[dac_read_index][dac_component];
      if (++dac_component == 3) {
        dac_component = 0;
        ++dac_read_index;
      }
      return value;
    }
    case 0x3CC: return miscellaneous_output;
    case 0x3CE: return graphics_index;
    case 0x3CF: return graphics_index < graphics.size() ? graphics[graphics_index] : 0;
    case 0x3DA:
      // Resets the attribute flip-flop; the retrace bits alternate so that
      // a wait for retrace ends.
      attribute_flip_flop_data = false;
      retrace_phase = !retrace_phase;
      return retrace_phase ? 0x09 : 0x00;
    default: return 0xFF;
  }
}

std::array<uint8_t, 3> Vga::shown_colour(uint8_t v) const {
  // With the palette address source clear the card shows only the overscan
  // colour.
  uint8_t palette_value = (attribute_address & 0x20)
                              ? attribute[v & attribute[kColorPlaneEnable] & 0x0F]
                              : attribute[kOverscan];
  const uint8_t select = attribute[kColorSelect];
  uint8_t index = static_cast<uint8_t>(((select & 0x0C) << 4) | (palette_value & 0x0F));
  if (attribute[kModeControl] & 0x80)
    index |= static_cast<uint8_t>((select & 0x03) << 4);
  else
    index |= palette_value & 0x30;
  return dac[index];
}

void Vga::render(Picture& picture) const {
  for (uint8_t v = 0; v < 16; ++v) {
    const auto colour = shown_colour(v);
    for (int c = 0; c < 3; ++c) picture.palette[v][c] = widen_dac(colour[c]);
  }
  uint8_t* out = picture.pixels.data();
  for (int offset = 0; offset < kBytesPerRow * kScreenHeight; ++offset, out += 8) {
    const uint64_t eight = kSpread.table[planes[0][offset]] | (kSpread.table[planes[1][offset]] << 1) |
                           (kSpread.table[planes[2][offset]] << 2) | (kSpread.table[planes[3][offset]] << 3);
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(eight >> (8 * i));
  }
}

}  // namespace emulated
