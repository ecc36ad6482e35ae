// The emulated VGA's write and read logic and its colour path, against
// values worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pc/emulated/vga.h"

namespace {

using emulated::Vga;

class VgaModel : public ::testing::Test {
 protected:
  void SetUp() { vga.set_mode_11h(); }
  void graphics(uint8_t index, uint8_t value) {
    vga.port_write(0x3CE, index);
    vga.port_write(0x3CF, value);
  }
  void map_mask(uint8_t value) {
    vga.port_write(0x3C4, 2);
    vga.port_write(0x3C5, value);
  }
  void planes_at(uint16_t offset, uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3) {
    vga.planes[0][offset] = p0;
    vga.planes[1][offset] = p1;
    vga.planes[2][offset] = p2;
    vga.planes[3][offset] = p3;
  }
  // Through the attribute port, as the card takes it: its index with the
  // palette source bit, then the value.
  void set_attribute(uint8_t index, uint8_t value) {
    vga.port_read(0x3DA);
    vga.port_write(0x3C0, static_cast<uint8_t>(0x20 | index));
    vga.port_write(0x3C0, value);
  }
  void set_dac(uint8_t index, std::array<uint8_t, 3> rgb) {
    vga.port_write(0x3C8, index);
    for (uint8_t c : rgb) vga.port_write(0x3C9, c);
  }
  std::array<uint8_t, 4> planes(uint16_t offset) {
    return {vga.planes[0][offset], vga.planes[1][offset], vga.planes[2][offset], vga.planes[3][offset]};
  }
  Vga vga;
};

TEST_F(VgaModel, ModeSetLeavesTheBiosRegisters) {
  const std::array<uint8_t, 5> sequencer = {0x00, 0x01, 0x0F, 0x00, 0x02};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(vga.sequencer(i), sequencer[i]) << i;
  const std::array<uint8_t, 9> graphics = {0, 0, 0, 0, 0, 0, 0x05, 0x0F, 0xFF};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(vga.graphics(i), graphics[i]) << i;
  EXPECT_EQ(vga.attribute(0), 0x00);
  for (int i = 1; i < 16; ++i) EXPECT_EQ(vga.attribute(i), 0x3F);
  EXPECT_EQ(vga.attribute(0x10), 0x01);
  EXPECT_EQ(vga.attribute(0x12), 0x0F);
  EXPECT_EQ(vga.dac(0), (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(VgaModel, ReadLoadsAllLatchesAndReturnsTheSelectedPlane) {
  planes_at(100, 0x11, 0x22, 0x44, 0x88);
  graphics(4, 2);
  EXPECT_EQ(vga.read(100), 0x44);
  EXPECT_EQ(vga.latches(), (std::array<uint8_t, 4>{0x11, 0x22, 0x44, 0x88}));
  graphics(4, 3);
  EXPECT_EQ(vga.read(100), 0x88);
}

TEST_F(VgaModel, WriteModeZeroTakesMaskedBitsFromTheByteAndTheRestFromTheLatches) {
  planes_at(7, 0xF0, 0x0F, 0xAA, 0x55);
  vga.read(7);
  graphics(8, 0x3C);
  map_mask(0x0B);  // planes 0, 1 and 3
  vga.write(7, 0x99);
  // plane: (0x99 & 0x3C) | (latch & 0xC3)
  EXPECT_EQ(planes(7), (std::array<uint8_t, 4>{0xD8, 0x1B, 0xAA, 0x59}));
}

TEST_F(VgaModel, WriteModeZeroWithFullMaskStoresTheByte) {
  planes_at(3, 0xFF, 0xFF, 0xFF, 0xFF);
  map_mask(0x08);
  vga.write(3, 0x5A);
  EXPECT_EQ(planes(3), (std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0x5A}));
}

TEST_F(VgaModel, WriteModeTwoSpreadsTheColourOverTheMaskedPixels) {
  planes_at(12, 0x00, 0xFF, 0x0F, 0xF0);
  vga.read(12);
  graphics(5, 0x02);
  graphics(8, 0x81);
  vga.write(12, 0x05);  // colour 0101: planes 0 and 2 set, 1 and 3 clear
  EXPECT_EQ(planes(12), (std::array<uint8_t, 4>{0x81, 0x7E, 0x8F, 0x70}));
}

TEST_F(VgaModel, WriteWithoutReadUsesTheLatchesOfTheLastRead) {
  planes_at(0, 0xFF, 0xFF, 0xFF, 0xFF);
  planes_at(1, 0x00, 0x00, 0x00, 0x00);
  vga.read(0);
  graphics(8, 0x0F);
  vga.write(1, 0x00);
  EXPECT_EQ(planes(1), (std::array<uint8_t, 4>{0xF0, 0xF0, 0xF0, 0xF0}));
}

// The sand's state: write mode 0, no set/reset, rotation or logical
// function, Bit Mask 0xFF, only plane 3 enabled and read. Each case changes
// one register from there, then reads and writes offset 5 once.
struct WriteLogicCase {
  const char* name;
  std::vector<std::pair<uint8_t, uint8_t>> graphics;  // index, value
  uint8_t map_mask;
  uint8_t read;
  std::array<uint8_t, 4> planes;
};

class VgaWriteLogic : public VgaModel, public ::testing::WithParamInterface<WriteLogicCase> {};

TEST_P(VgaWriteLogic, OneRegisterAwayFromTheSandStateTheWholeLogicApplies) {
  const WriteLogicCase& c = GetParam();
  planes_at(5, 0xF0, 0x0F, 0xAA, 0x55);
  graphics(4, 3);
  map_mask(0x08);
  for (const auto& [index, value] : c.graphics) graphics(index, value);
  map_mask(c.map_mask);
  EXPECT_EQ(vga.read(5), c.read);
  vga.write(5, 0x3C);
  EXPECT_EQ(planes(5), c.planes);
  EXPECT_EQ(vga.latches(), (std::array<uint8_t, 4>{0xF0, 0x0F, 0xAA, 0x55}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VgaWriteLogic,
    ::testing::Values(
        WriteLogicCase{"SandState", {}, 0x08, 0x55, {0xF0, 0x0F, 0xAA, 0x3C}},
        WriteLogicCase{"SetResetClear", {{1, 0x08}}, 0x08, 0x55, {0xF0, 0x0F, 0xAA, 0x00}},
        WriteLogicCase{"SetResetSet", {{0, 0x08}, {1, 0x08}}, 0x08, 0x55, {0xF0, 0x0F, 0xAA, 0xFF}},
        // Set/reset enabled only on a plane the Map Mask leaves out.
        WriteLogicCase{"SetResetOnAnotherPlane", {{0, 0x0F}, {1, 0x07}}, 0x08, 0x55, {0xF0, 0x0F, 0xAA, 0x3C}},
        WriteLogicCase{"RotateByFour", {{3, 0x04}}, 0x08, 0x55, {0xF0, 0x0F, 0xAA, 0xC3}},
        WriteLogicCase{"AndWithTheLatch", {{3, 0x08}}, 0x08, 0x55, {0xF0, 0x0F, 0xAA, 0x14}},
        WriteLogicCase{"OrWithTheLatch", {{3, 0x10}}, 0x08, 0x55, {0xF0, 0x0F, 0xAA, 0x7D}},
        WriteLogicCase{"XorWithTheLatch", {{3, 0x18}}, 0x08, 0x55, {0xF0, 0x0F, 0xAA, 0x69}},
        WriteLogicCase{"RotateThenXor", {{3, 0x1C}}, 0x08, 0x55, {0xF0, 0x0F, 0xAA, 0x96}},
        WriteLogicCase{"BitMaskHighNibble", {{8, 0xF0}}, 0x08, 0x55, {0xF0, 0x0F, 0xAA, 0x35}},
        WriteLogicCase{"BitMaskNone", {{8, 0x00}}, 0x08, 0x55, {0xF0, 0x0F, 0xAA, 0x55}},
        WriteLogicCase{"WriteModeOneCopiesTheLatches", {{5, 0x01}}, 0x0F, 0x55, {0xF0, 0x0F, 0xAA, 0x55}},
        // 0x3C has bits 2 and 3 set: planes 2 and 3 get 0xFF, 0 and 1 0x00.
        WriteLogicCase{"WriteModeTwoSpreadsTheColour", {{5, 0x02}}, 0x0F, 0x55, {0x00, 0x00, 0xFF, 0xFF}},
        // Mask 0xFF & 0x3C; set/reset 1010 fills planes 1 and 3.
        WriteLogicCase{"WriteModeThreeMasksBySetReset", {{5, 0x03}, {0, 0x0A}}, 0x0F, 0x55, {0xC0, 0x3F, 0x82, 0x7D}},
        WriteLogicCase{"WriteModeThreeRotatesTheMask", {{5, 0x03}, {0, 0x08}, {3, 0x02}}, 0x08, 0x55,
                       {0xF0, 0x0F, 0xAA, 0x5F}},
        WriteLogicCase{"TwoPlanes", {}, 0x0C, 0x55, {0xF0, 0x0F, 0x3C, 0x3C}},
        WriteLogicCase{"NoPlane", {}, 0x00, 0x55, {0xF0, 0x0F, 0xAA, 0x55}},
        // Plane 3 written, plane 2 read.
        WriteLogicCase{"ReadFromAnotherPlane", {{4, 2}}, 0x08, 0xAA, {0xF0, 0x0F, 0xAA, 0x3C}},
        // Read mode 1 with colour 0 compared on all planes: no pixel is 0
        // in every plane.
        WriteLogicCase{"ReadModeOneCompares", {{5, 0x08}}, 0x08, 0x00, {0xF0, 0x0F, 0xAA, 0x3C}},
        // Colour 1010 (planes 1 and 3 set), plane 0 left out: 0x0F & 0x55 & ~0xAA.
        WriteLogicCase{"ReadModeOneDontCare", {{5, 0x08}, {2, 0x0A}, {7, 0x0E}}, 0x08, 0x05,
                       {0xF0, 0x0F, 0xAA, 0x3C}}),
    [](const ::testing::TestParamInfo<WriteLogicCase>& param) { return std::string(param.param.name); });

// In the sand's state the latches still follow the reads: a later write
// with a narrower Bit Mask takes its other bits from the last read, not
// from what was written since.
TEST_F(VgaModel, LatchesOfAReadInTheSandStateOutliveItsWrite) {
  planes_at(9, 0x11, 0x22, 0x44, 0x88);
  planes_at(10, 0x00, 0x00, 0x00, 0x00);
  graphics(4, 3);
  map_mask(0x08);
  EXPECT_EQ(vga.read(9), 0x88);
  vga.write(9, 0x99);
  EXPECT_EQ(vga.latches(), (std::array<uint8_t, 4>{0x11, 0x22, 0x44, 0x88}));
  graphics(8, 0x0F);
  map_mask(0x0F);
  vga.write(10, 0xFF);
  EXPECT_EQ(planes(10), (std::array<uint8_t, 4>{0x1F, 0x2F, 0x4F, 0x8F}));
  EXPECT_EQ(planes(9), (std::array<uint8_t, 4>{0x11, 0x22, 0x44, 0x99}));
}

// Writes in the sand's state with no read there keep the latches of the
// read made before it, though they overwrite that read's byte.
TEST_F(VgaModel, LatchesOfAnEarlierReadOutliveWritesInTheSandState) {
  planes_at(20, 0x01, 0x02, 0x04, 0x08);
  vga.read(20);  // Read Map Select 0, all planes enabled
  graphics(4, 3);
  map_mask(0x08);
  vga.write(20, 0xF0);
  vga.write(21, 0xF1);
  map_mask(0x0F);
  graphics(8, 0x00);
  vga.write(22, 0xFF);
  EXPECT_EQ(planes(22), (std::array<uint8_t, 4>{0x01, 0x02, 0x04, 0x08}));
  EXPECT_EQ(planes(20), (std::array<uint8_t, 4>{0x01, 0x02, 0x04, 0xF0}));
}

TEST_F(VgaModel, ModeSetForgetsTheLatchesOfTheSandState) {
  planes_at(30, 0x01, 0x02, 0x04, 0x08);
  graphics(4, 3);
  map_mask(0x08);
  vga.read(30);
  vga.set_mode_11h();
  EXPECT_EQ(vga.latches(), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST_F(VgaModel, AttributeFlipFlopAlternatesAndInputStatusResetsIt) {
  vga.port_read(0x3DA);
  vga.port_write(0x3C0, 0x05);
  vga.port_write(0x3C0, 0x2A);
  EXPECT_EQ(vga.attribute(5), 0x2A);
  vga.port_write(0x3C0, 0x06);  // an index again
  vga.port_read(0x3DA);         // back to index state
  vga.port_write(0x3C0, 0x07);
  vga.port_write(0x3C0, 0x11);
  EXPECT_EQ(vga.attribute(6), 0x3F);
  EXPECT_EQ(vga.attribute(7), 0x11);
  vga.port_write(0x3C0, 0x07);
  EXPECT_EQ(vga.port_read(0x3C1), 0x11);
}

TEST_F(VgaModel, ColourPathGoesThroughPlaneEnablePaletteSelectAndDac) {
  vga.port_read(0x3DA);
  vga.port_write(0x3C0, 0x23);  // palette register 3, display on
  vga.port_write(0x3C0, 0x3B);  // 11 1011
  set_dac(0x3B, {1, 2, 3});
  set_dac(0x1B, {4, 5, 6});
  set_dac(0x9B, {7, 8, 9});
  EXPECT_EQ(vga.shown_colour(3), (std::array<uint8_t, 3>{1, 2, 3}));
  // Mode Control bit 7: bits 5-4 from Color Select bits 1-0.
  set_attribute(0x10, 0x81);
  set_attribute(0x14, 0x01);
  EXPECT_EQ(vga.shown_colour(3), (std::array<uint8_t, 3>{4, 5, 6}));
  // Color Select bits 3-2 give bits 7-6.
  set_attribute(0x14, 0x09);
  EXPECT_EQ(vga.shown_colour(3), (std::array<uint8_t, 3>{7, 8, 9}));
  // Color Plane Enable masks plane 1 away: value 3 shows as value 1.
  set_attribute(0x14, 0);
  set_attribute(0x12, 0x0D);
  set_attribute(1, 0x01);
  set_dac(0x01, {10, 11, 12});
  EXPECT_EQ(vga.shown_colour(3), (std::array<uint8_t, 3>{10, 11, 12}));
}

TEST_F(VgaModel, WithThePaletteSourceClearOnlyTheOverscanColourShows) {
  vga.port_read(0x3DA);
  vga.port_write(0x3C0, 0x11);  // overscan, palette source clear
  vga.port_write(0x3C0, 0x3F);
  EXPECT_EQ(vga.shown_colour(0), vga.dac(0x3F));
  EXPECT_EQ(vga.shown_colour(9), vga.dac(0x3F));
}

TEST_F(VgaModel, DacTakesTripletsWithAutoIncrement) {
  vga.port_write(0x3C8, 200);
  for (int v : {1, 2, 3, 70, 5, 6}) vga.port_write(0x3C9, static_cast<uint8_t>(v));
  EXPECT_EQ(vga.dac(200), (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(vga.dac(201), (std::array<uint8_t, 3>{6, 5, 6}));  // 70 keeps its low 6 bits
  vga.port_write(0x3C7, 201);
  EXPECT_EQ(vga.port_read(0x3C9), 6);
}

TEST_F(VgaModel, RenderTurnsPlaneBitsIntoPixelValues) {
  planes_at(80 * 2 + 1, 0x80, 0x80, 0x00, 0x01);
  emulated::Picture picture;
  vga.render(picture);
  EXPECT_EQ(picture.pixels[2 * 640 + 8], 3);
  EXPECT_EQ(picture.pixels[2 * 640 + 15], 8);
  EXPECT_EQ(picture.pixels[2 * 640 + 9], 0);
}

}  // namespace
