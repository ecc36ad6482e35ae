// The palette as the card shows it after screen_init.
#include <gtest/gtest.h>

#include "pc/emulated/vga.h"
#include "screen/screen_mode.h"
#include "support/intro_run.h"

namespace {

using Colour = std::array<uint8_t, 3>;

// Gives each test a fresh machine on which screen_init has already run.
class ScreenInit : public ::testing::Test {
 protected:
  void SetUp() override {
    machine = testing_support::quiet_machine();
    testing_support::run_routine(*machine, screen_init);
  }
  // The colour of pixel (x, y) with the given plane bits.
  Colour show(int x, int y, uint8_t value) {
    const int offset = y * 80 + x / 8;
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    // Changes just this pixel's bit in each plane, directly in plane memory, so no write register
    // matters and the neighbours stay. Pixel (100, 200) is bit 0x08 of offset 16012.
    for (int p = 0; p < 4; ++p) {
      auto& byte = machine->vga.planes[p][offset];
      byte = static_cast<uint8_t>((value & (1 << p)) ? (byte | bit) : (byte & ~bit));
    }
    machine->vga.render(picture);
    // The pixel holds a plane value from 0 to 15, which picks its colour from the rendered
    // palette.
    return picture.palette[picture.pixels[y * 640 + x]];
  }
  std::unique_ptr<emulated::Machine> machine;
  emulated::Picture picture;
};

TEST_F(ScreenInit, EveryPixelIsBlack) {
  machine->vga.render(picture);
  for (uint8_t v : picture.pixels) ASSERT_EQ(v, 0);
  EXPECT_EQ(picture.palette[0], (Colour{0, 0, 0}));
}

// Sand is plane 3 alone, value 8; over shade 7 the planes combine to 15. Pixel 101 shares a byte
// with pixel 100, which still holds 15 at that point.
TEST_F(ScreenInit, SandIsWhiteAndTurnsGreyOverShadeSeven) {
  EXPECT_EQ(show(100, 200, 0x08), (Colour{255, 255, 255}));
  EXPECT_EQ(show(100, 200, 0x0F), (Colour{243, 243, 243}));  // 60 widened
  EXPECT_EQ(show(101, 200, 0x07), (Colour{243, 243, 243}));
}

TEST_F(ScreenInit, ProgramsTheAttributeControllerAndDac) {
  const auto& vga = machine->vga;
  // With palette register i holding i and Color Select at 0, pixel value i reaches DAC entry i.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(vga.attribute(i), i);
  EXPECT_EQ(vga.attribute(0x10), 0x81);  // mode 11h's 0x01 with bit 7 set
  EXPECT_EQ(vga.attribute(0x14), 0x00);
  // Index 0x14 was the last one selected, with the palette source bit 0x20 set so that the picture
  // shows.
  EXPECT_EQ(vga.attribute_address(), 0x34);
  EXPECT_EQ(vga.dac(1), (std::array<uint8_t, 3>{12, 32, 11}));
  EXPECT_EQ(vga.dac(9), (std::array<uint8_t, 3>{12, 12, 40}));
  EXPECT_EQ(vga.dac(15), (std::array<uint8_t, 3>{60, 60, 60}));
  EXPECT_EQ(vga.dac(16), (std::array<uint8_t, 3>{0, 21, 0}));  // untouched BIOS colour
}

}  // namespace
