// The run accesses of pc/memory.h on the emulated PC: a video read-modify-
// write is the same read and write cycle as a plain read and write (latches
// included), and the work byte verbs test, set and clear exactly the bits.
#include <gtest/gtest.h>

#include <array>

#include "pc/bios.h"
#include "pc/emulated/binding.h"
#include "pc/emulated/machine.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "support/intro_run.h"

namespace {

constexpr uint16_t kOffset = 1234;
// Bits 5 and 2. In kPlaneBytes plane 0 has only bit 2 of them, planes 1 and 2 have both and plane
// 3 has neither, so OR and AND meet set and clear bits. The four bytes all differ, so a latch
// filled from the wrong plane shows.
constexpr uint8_t kBits = 0x24;
constexpr std::array<uint8_t, 4> kPlaneBytes = {0x0F, 0x3C, 0xA5, 0x81};

// The write path a case runs under, set through the ports.
struct WritePath {
  const char* name;
  uint8_t read_map;
  uint8_t graphics_mode;
  uint8_t bit_mask;
  uint8_t map_mask;
};

// The routines given to run_routine take no arguments, so the case reaches them through these two
// globals. Set both before each run.
const WritePath* g_path = nullptr;
bool g_or = true;

// The mode set comes first because it puts the registers back to its own values; done later, it
// would undo the path under test.
void set_path() {
  pc::bios_set_video_mode(0x11);
  pc::out8(0x3CE, 4);
  pc::out8(0x3CF, g_path->read_map);
  pc::out8(0x3CE, 5);
  pc::out8(0x3CF, g_path->graphics_mode);
  pc::out8(0x3CE, 8);
  pc::out8(0x3CF, g_path->bit_mask);
  pc::out8(0x3C4, 2);
  pc::out8(0x3C5, g_path->map_mask);
  // Stored straight into the planes, past the Map Mask and the write mode, so each plane holds its
  // own byte whatever the path. It also loads no latch, which leaves that to the access under
  // test.
  auto& planes = emulated::bound_machine().vga.planes;
  for (int p = 0; p < 4; ++p) planes[p][kOffset] = kPlaneBytes[p];
}

void with_run() {
  set_path();
  pc::VideoWorkRun run;
  // The AND verb takes the bits to keep: ~0x24 cut to a byte is 0xDB.
  if (g_or)
    run.video_or(kOffset, kBits);
  else
    run.video_and(kOffset, static_cast<uint8_t>(~kBits));
}

// The reference for with_run: the changed byte comes from the one plane that Read Map Select
// picks, but the write goes through the latches to each plane the Map Mask enables.
void with_plain_accesses() {
  set_path();
  const uint8_t read = pc::video_read(kOffset);
  pc::video_write(kOffset, static_cast<uint8_t>(g_or ? read | kBits : read & ~kBits));
}

std::array<uint8_t, 4> planes_at(const emulated::Machine& machine, uint16_t offset) {
  return {machine.vga.planes[0][offset], machine.vga.planes[1][offset], machine.vga.planes[2][offset],
          machine.vga.planes[3][offset]};
}

class VideoRunVerbs : public ::testing::TestWithParam<WritePath> {};

TEST_P(VideoRunVerbs, ChangeTheByteAsAPlainReadThenWriteDoes) {
  g_path = &GetParam();
  for (bool use_or : {true, false}) {
    g_or = use_or;
    // Two fresh machines, so neither way of access sees the latches or bytes the other left.
    auto run = testing_support::quiet_machine();
    auto plain = testing_support::quiet_machine();
    testing_support::run_routine(*run, with_run);
    testing_support::run_routine(*plain, with_plain_accesses);
    // Checked against the known bytes as well as the other machine: two runs that both failed to
    // load the latches would still agree with each other.
    EXPECT_EQ(run->vga.latches(), kPlaneBytes) << (use_or ? "or" : "and");
    EXPECT_EQ(run->vga.latches(), plain->vga.latches()) << (use_or ? "or" : "and");
    EXPECT_EQ(planes_at(*run, kOffset), planes_at(*plain, kOffset)) << (use_or ? "or" : "and");
    // Compares the whole of video memory, so a stray write at another offset fails too.
    EXPECT_EQ(run->vga.planes, plain->vga.planes) << (use_or ? "or" : "and");
  }
}

// The sand's own path: plane 3 read and written, the other planes untouched.
TEST(VideoRunSandPath, SetAndClearPixelsOfPlaneThreeOnly) {
  // Static, so that g_path does not dangle once the test has returned.
  static const WritePath sand = {"sand", 3, 0x00, 0xFF, 0x08};
  g_path = &sand;
  for (bool use_or : {true, false}) {
    g_or = use_or;
    auto machine = testing_support::quiet_machine();
    testing_support::run_routine(*machine, with_run);
    // OR gives 0x81 | 0x24 = 0xA5. AND leaves 0x81, as both bits are clear there already.
    const uint8_t plane3 = use_or ? 0x81 | kBits : 0x81 & ~kBits;
    EXPECT_EQ(planes_at(*machine, kOffset), (std::array<uint8_t, 4>{0x0F, 0x3C, 0xA5, plane3}));
  }
}

// The values are read map, graphics mode, bit mask and map mask. In Mode2 with AND, plane 0 reads
// 0x0F and 0x0F & 0xDB = 0x0B is written as a colour: planes 0, 1 and 3 get their high four pixels
// set, plane 2 gets them cleared, and the low four come from the latches. Plane 2 thus goes from
// 0xA5 to 0x05.
INSTANTIATE_TEST_SUITE_P(Paths, VideoRunVerbs,
                         ::testing::Values(WritePath{"Plane3Mode0", 3, 0x00, 0xFF, 0x08},
                                           WritePath{"Plane1Mode0AllPlanes", 1, 0x00, 0xFF, 0x0F},
                                           WritePath{"BitMaskKeepsLatchBits", 2, 0x00, 0x3C, 0x0F},
                                           WritePath{"Mode2", 0, 0x02, 0xF0, 0x0F}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The field any is the answer work_test must give: true when at least one of the bits is set in
// the byte.
struct WorkCase {
  uint8_t byte;
  uint8_t bits;
  bool any;
};

const WorkCase* g_case = nullptr;
bool g_any = false;

// Runs on a fresh byte each time: test, then OR, then AND with the
// complement, the neighbours watched for stray writes.
void work_verbs() {
  auto& work = emulated::bound_machine().work;
  work[kOffset - 1] = 0x99;
  work[kOffset] = g_case->byte;
  work[kOffset + 1] = 0x66;
  pc::VideoWorkRun run;
  g_any = run.work_test(kOffset, g_case->bits);
  // The AND below starts from this result, so it must also take out the bits set here: 0x5A with
  // bits 0x24 becomes 0x7E, then 0x5A again.
  run.work_or(kOffset, g_case->bits);
  EXPECT_EQ(work[kOffset], g_case->byte | g_case->bits);
  run.work_and(kOffset, static_cast<uint8_t>(~g_case->bits));
  EXPECT_EQ(work[kOffset], g_case->byte & ~g_case->bits);
}

TEST(WorkRunVerbs, TestSetAndClearOnlyTheGivenBits) {
  // 0x01 against 0xFF shows that one common bit is enough, 0x7F against 0x80 that the other bits
  // do not count, and an empty mask finds nothing even in 0xFF.
  const WorkCase cases[] = {{0x00, 0x80, false}, {0x80, 0x80, true}, {0x7F, 0x80, false},
                            {0x01, 0xFF, true},  {0xFF, 0x00, false}, {0x5A, 0x24, false},
                            {0x5A, 0x0A, true}};
  for (const WorkCase& c : cases) {
    g_case = &c;
    auto machine = testing_support::quiet_machine();
    testing_support::run_routine(*machine, work_verbs);
    EXPECT_EQ(g_any, c.any) << int{c.byte} << " " << int{c.bits};
    EXPECT_EQ(machine->work[kOffset - 1], 0x99);
    EXPECT_EQ(machine->work[kOffset + 1], 0x66);
  }
}

}  // namespace
