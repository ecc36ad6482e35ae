/*
 * Emulates the graphics card from port and memory accesses to a finished picture. Port writes land
 * in raw register arrays, and the decode methods refresh the fields derived from them, so they
 * must follow a register change. Decoding the sequencer and graphics registers also picks the
 * direct or the full memory path. Latches are fetched late, which works only while a plane's latch
 * is loaded before that plane is written. Rendering reads planes and colours without changing any
 * state.
 */
#include "pc/emulated/vga.h"

namespace emulated {

namespace {

uint8_t rotate_right(uint8_t value, int count) {
  // At count 0 the left shift is by 8 and the cast drops it, so the value comes back whole; 0x01
  // turned by 1 gives 0x80.
  count &= 7;
  return static_cast<uint8_t>((value >> count) | (value << (8 - count)));
}

// Spreads the 8 bits of a plane byte over 8 bytes, leftmost pixel first.
struct Spread {
  // Pixel 0 sits in the lowest byte of an entry: 0x81 becomes 0x0100000000000001.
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
  // A note left from before the reset would otherwise be taken as a latch by decode_graphics()
  // below, overwriting the zero.
  direct_read_ = 0;
  latches_.fill(0);
  latches_loaded_ = 0x0F;
  sequencer_ = {0x00, 0x01, 0x0F, 0x00, 0x02};
  graphics_ = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF};
  attribute_.fill(0);
  attribute_[0] = 0x00;
  for (int i = 1; i < 16; ++i) attribute_[i] = 0x3F;
  attribute_[kModeControl] = 0x01;
  attribute_[kOverscan] = 0x00;
  attribute_[kColorPlaneEnable] = 0x0F;
  attribute_[0x13] = 0x00;
  attribute_[kColorSelect] = 0x00;
  attribute_address_ = 0x20;
  attribute_flip_flop_data_ = false;
  miscellaneous_output_ = 0xE3;
  // The BIOS's default colours: the 64 EGA colours, black first, white at 63.
  for (int i = 0; i < 256; ++i) {
    const int c = i & 63;
    // Bits 2-0 add 42 to red, green and blue, bits 5-3 add 21: c = 20 gives red 42, green 21, blue
    // 0.
    dac_[i] = {static_cast<uint8_t>(((c >> 2) & 1) * 42 + ((c >> 5) & 1) * 21),
               static_cast<uint8_t>(((c >> 1) & 1) * 42 + ((c >> 4) & 1) * 21),
               static_cast<uint8_t>((c & 1) * 42 + ((c >> 3) & 1) * 21)};
  }
  dac_write_index_ = dac_read_index_ = dac_component_ = 0;
  decode_attributes();
  decode_graphics();
}

void Vga::decode_graphics() {
  map_mask_ = sequencer_[kMapMask] & 0x0F;
  logic_.set_reset = graphics_[kSetReset] & 0x0F;
  logic_.enable_set_reset = graphics_[kEnableSetReset] & 0x0F;
  logic_.color_compare = graphics_[kColorCompare] & 0x0F;
  logic_.rotate_count = graphics_[kDataRotate] & 7;
  logic_.logical_function = (graphics_[kDataRotate] >> 3) & 3;
  logic_.read_plane = graphics_[kReadMapSelect] & 3;
  logic_.write_mode = graphics_[kGraphicsMode] & 3;
  logic_.read_mode = (graphics_[kGraphicsMode] >> 3) & 1;
  logic_.color_dont_care = graphics_[kColorDontCare] & 0x0F;
  logic_.bit_mask = graphics_[kBitMask];
  choose_paths();
}

void Vga::decode_attributes() {
  shown_.palette_source = (attribute_address_ & 0x20) != 0;
  shown_.select_gives_bits_5_4 = (attribute_[kModeControl] & 0x80) != 0;
  shown_.plane_enable = attribute_[kColorPlaneEnable] & 0x0F;
  shown_.select_bits_7_6 = static_cast<uint8_t>((attribute_[kColorSelect] & 0x0C) << 4);
  shown_.select_bits_5_4 = static_cast<uint8_t>((attribute_[kColorSelect] & 0x03) << 4);
}

void Vga::set_sequencer(uint8_t index, uint8_t value) {
  port_write(0x3C4, index);
  port_write(0x3C5, value);
}

void Vga::set_graphics(uint8_t index, uint8_t value) {
  port_write(0x3CE, index);
  port_write(0x3CF, value);
}

const std::array<uint8_t, 4>& Vga::latches() {
  // The pending note must be taken first, since it sets the offset the other latches load from.
  take_direct_read();
  load_latches(0x0F);
  return latches_;
}

void Vga::take_direct_read() {
  // The flag bit makes even a read of 0 at offset 0 nonzero. A read of 0xAB at 0x1234 is noted as
  // 0x01AB1234.
  if (direct_read_ == 0) return;
  latch_offset_ = static_cast<uint16_t>(direct_read_);
  latches_[direct_index_] = static_cast<uint8_t>(direct_read_ >> 16);
  // Only this plane's latch is known; the other three are marked stale and load from latch_offset_
  // when needed.
  latches_loaded_ = static_cast<uint8_t>(1 << direct_index_);
  direct_read_ = 0;
}

void Vga::choose_paths() {
  // Uses the old direct_index_, so it must run before that changes below.
  take_direct_read();
  const bool direct = logic_.write_mode == 0 && logic_.read_mode == 0 && (logic_.enable_set_reset & map_mask_) == 0 &&
                      logic_.rotate_count == 0 && logic_.logical_function == 0 && logic_.bit_mask == 0xFF &&
                      map_mask_ == (1 << logic_.read_plane);
  direct_plane_ = direct ? planes[logic_.read_plane].data() : nullptr;
  direct_index_ = logic_.read_plane;
  // Direct writes skip the latch check, so the latch is fetched before any of them can overwrite
  // the byte it should hold.
  if (direct) load_latches(map_mask_);
}

uint8_t Vga::read_through_logic(uint16_t offset) {
  latch_offset_ = offset;
  if (logic_.read_mode == 1) {
    // Read mode 1: a bit is set where every plane that counts matches the
    // compare colour.
    latches_loaded_ = 0;
    load_latches(0x0F);
    uint8_t result = 0xFF;
    for (int p = 0; p < 4; ++p) {
      if (!(logic_.color_dont_care & (1 << p))) continue;
      const uint8_t want = (logic_.color_compare & (1 << p)) ? 0xFF : 0x00;
      // A latch of 0xF0 against a wanted 0xFF leaves 0xF0. If no plane counts, the result stays
      // 0xFF.
      result &= static_cast<uint8_t>(~(latches_[p] ^ want));
    }
    return result;
  }
  const int plane = logic_.read_plane;
  latches_[plane] = planes[plane][offset];
  latches_loaded_ = static_cast<uint8_t>(1 << plane);
  return latches_[plane];
}

uint8_t Vga::write_plane(int plane, uint8_t value) const {
  const uint8_t latch = latches_[plane];
  const bool set_reset_bit = logic_.set_reset & (1 << plane);
  uint8_t mask = logic_.bit_mask;
  uint8_t data;
  switch (logic_.write_mode) {
    case 0:
      data = (logic_.enable_set_reset & (1 << plane)) ? (set_reset_bit ? 0xFF : 0x00)
                                                      : rotate_right(value, logic_.rotate_count);
      break;
    case 1:
      // Write mode 1 copies the latch whole, past bit mask and logical function.
      return latch;
    case 2:
      data = (value & (1 << plane)) ? 0xFF : 0x00;
      break;
    default:
      // Write mode 3: the rotated byte narrows the bit mask and set/reset gives the colour. Mask
      // 0xF0 with byte 0x3C, unrotated, leaves 0x30.
      mask &= rotate_right(value, logic_.rotate_count);
      data = set_reset_bit ? 0xFF : 0x00;
      break;
  }
  switch (logic_.logical_function) {
    case 1: data &= latch; break;
    case 2: data |= latch; break;
    case 3: data ^= latch; break;
    default: break;
  }
  return static_cast<uint8_t>((data & mask) | (latch & ~mask));
}

void Vga::write_through_logic(uint16_t offset, uint8_t value) {
  // latch_offset_ may equal this offset, so latches of the planes about to change are fetched
  // before the write destroys their old bytes.
  if (map_mask_ & ~latches_loaded_) load_latches(map_mask_);
  // Write mode 0 without set/reset, rotation or a logical function: the
  // byte through the bit mask, the rest from the latches.
  if (logic_.write_mode == 0 && (logic_.enable_set_reset & map_mask_) == 0 && logic_.rotate_count == 0 &&
      logic_.logical_function == 0) {
    const uint8_t mask = logic_.bit_mask;
    for (int p = 0; p < 4; ++p)
      if (map_mask_ & (1 << p)) planes[p][offset] = static_cast<uint8_t>((value & mask) | (latches_[p] & ~mask));
    return;
  }
  for (int p = 0; p < 4; ++p)
    if (map_mask_ & (1 << p)) planes[p][offset] = write_plane(p, value);
}

void Vga::port_write(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x3C0:
      // The port takes address and data in turn; reading 0x3DA makes the next write an address.
      if (!attribute_flip_flop_data_) {
        attribute_address_ = value & 0x3F;
      } else if ((attribute_address_ & 0x1F) < attribute_.size()) {
        attribute_[attribute_address_ & 0x1F] = value;
      }
      attribute_flip_flop_data_ = !attribute_flip_flop_data_;
      // Needed after an address write as well, since its bit 5 is the palette source.
      decode_attributes();
      break;
    case 0x3C2: miscellaneous_output_ = value; break;
    case 0x3C4: sequencer_index_ = value; break;
    case 0x3C5:
      if (sequencer_index_ < sequencer_.size()) sequencer_[sequencer_index_] = value;
      decode_graphics();
      break;
    // Reads and writes share one component counter, so setting either index restarts the triple
    // for both.
    case 0x3C7: dac_read_index_ = value; dac_component_ = 0; break;
    case 0x3C8: dac_write_index_ = value; dac_component_ = 0; break;
    case 0x3C9:
      dac_[dac_write_index_][dac_component_] = value & 0x3F;
      if (++dac_component_ == 3) {
        dac_component_ = 0;
        ++dac_write_index_;
      }
      break;
    case 0x3CE: graphics_index_ = value; break;
    case 0x3CF:
      if (graphics_index_ < graphics_.size()) graphics_[graphics_index_] = value;
      decode_graphics();
      break;
    default: break;
  }
}

uint8_t Vga::port_read(uint16_t port) {
  switch (port) {
    case 0x3C0: return attribute_address_;
    case 0x3C1:
      return (attribute_address_ & 0x1F) < attribute_.size() ? attribute_[attribute_address_ & 0x1F] : 0;
    case 0x3C4: return sequencer_index_;
    case 0x3C5: return sequencer_index_ < sequencer_.size() ? sequencer_[sequencer_index_] : 0;
    case 0x3C9: {
      const uint8_t value = dac_[dac_read_index_][dac_component_];
      if (++dac_component_ == 3) {
        dac_component_ = 0;
        ++dac_read_index_;
      }
      return value;
    }
    case 0x3CC: return miscellaneous_output_;
    case 0x3CE: return graphics_index_;
    case 0x3CF: return graphics_index_ < graphics_.size() ? graphics_[graphics_index_] : 0;
    case 0x3DA:
      // Resets the attribute flip-flop; the retrace bits alternate so that
      // a wait for retrace ends.
      attribute_flip_flop_data_ = false;
      retrace_phase_ = !retrace_phase_;
      return retrace_phase_ ? 0x09 : 0x00;
    default: return 0xFF;
  }
}

std::array<uint8_t, 3> Vga::shown_colour(uint8_t v) const {
  // With the palette address source clear the card shows only the overscan
  // colour.
  const uint8_t palette_value = shown_.palette_source ? attribute_[v & shown_.plane_enable] : attribute_[kOverscan];
  // With Color Select 0x04 and palette value 0x3F, the index is 0x7F while Mode Control bit 7 is
  // clear, and 0x4F when it is set.
  uint8_t index = static_cast<uint8_t>(shown_.select_bits_7_6 | (palette_value & 0x0F));
  index |= shown_.select_gives_bits_5_4 ? shown_.select_bits_5_4 : (palette_value & 0x30);
  return dac_[index];
}

void Vga::render(Picture& picture) const {
  for (uint8_t v = 0; v < 16; ++v) {
    const auto colour = shown_colour(v);
    for (int c = 0; c < 3; ++c) picture.palette[v][c] = widen_dac(colour[c]);
  }
  uint8_t* out = picture.pixels.data();
  for (int offset = 0; offset < kBytesPerRow * kScreenHeight; ++offset, out += 8) {
    // Entries hold 0 or 1 in each byte, so the shifts put plane p in bit p of each pixel without
    // spilling into the next. Planes 0 and 2 set at one pixel give 5.
    const uint64_t eight = kSpread.table[planes[0][offset]] | (kSpread.table[planes[1][offset]] << 1) |
                           (kSpread.table[planes[2][offset]] << 2) | (kSpread.table[planes[3][offset]] << 3);
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(eight >> (8 * i));
  }
}

}  // namespace emulated
