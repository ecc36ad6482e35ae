/*
 * Cross-checks the grain pool, plane 3 and the collision map in machine.work, and returns the
 * outcome as a gtest result. One pass goes from the falling grains to their pixels, the other from
 * memory back to the map. Both add to a single Report, whose count decides between success and
 * failure. The machine is only read.
 */
#include "support/sand_invariants.h"

#include <sstream>
#include <vector>

#include "screen/collision_map.h"

namespace testing_support {

namespace {

// Enough to see what went wrong without drowning in it.
constexpr int kReportLimit = 8;

// Counts all faults but writes out the first eight: with 20 faults the message says 20 and lists
// 8.
struct Report {
  std::ostringstream text;
  int faults = 0;
  void add(const std::string& fault) {
    if (faults++ < kReportLimit) text << "\n  " << fault;
  }
};

// Gives a pixel's coordinates for a message, the top bit being the leftmost pixel. Offset
// kBytesPerRow + 2 with mask 0x20 is bit 2 of the third byte in row 1, so (18, 1).
std::string pixel_name(uint32_t offset, uint8_t mask) {
  int bit = 0;
  while (bit < 8 && (0x80 >> bit) != mask) ++bit;
  std::ostringstream name;
  name << "(" << (offset % kBytesPerRow) * 8 + static_cast<uint32_t>(bit) << ", " << offset / kBytesPerRow << ")";
  return name.str();
}

// Taking away the lowest set bit leaves zero only if it was the sole one: 0x10 & 0x0F is 0, but
// 0x18 & 0x17 is 0x10.
bool one_bit(uint8_t mask) { return mask != 0 && (mask & (mask - 1)) == 0; }

void check_slots(const emulated::Machine& machine, const GrainPoolRecord& pool, Report& report) {
  const auto& plane3 = machine.vga.planes[3];
  std::vector<uint8_t> owned(kScreenBytes, 0);
  for (int i = 0; i < kGrainSlots; ++i) {
    const SandGrain& grain = pool.grains[i];
    // Speed 0 means that no grain is falling in this slot, so its other fields are not checked.
    if (grain.speed == 0) continue;
    const std::string slot = "slot " + std::to_string(i);
    // Leaves 2, 4, 6 and 8 as valid speeds.
    if (grain.speed > 8 || grain.speed % 2 != 0) report.add(slot + " falls at speed " + std::to_string(grain.speed));
    if (grain.drawn == 0) report.add(slot + " falls but is not drawn");
    if (!one_bit(grain.mask) || grain.offset >= kScreenBytes) {
      report.add(slot + " is off the screen: offset " + std::to_string(grain.offset) + ", mask " +
                 std::to_string(grain.mask));
      // `owned` has only kScreenBytes entries, so a bad offset must not reach the lookups below.
      continue;
    }
    const std::string where = slot + " at " + pixel_name(grain.offset, grain.mask);
    if (!(plane3[grain.offset] & grain.mask)) report.add(where + " is not set in plane 3");
    if (!(machine.work[grain.offset] & grain.mask)) report.add(where + " is not taken in the map");
    if (owned[grain.offset] & grain.mask) report.add(where + " shares its pixel with another falling grain");
    // Marked after the test above, so of two grains on one pixel the later slot is reported.
    owned[grain.offset] |= grain.mask;
  }
}

void check_memory(const emulated::Machine& machine, const Plane3Picture& not_sand, Report& report) {
  const auto& plane3 = machine.vga.planes[3];
  for (uint32_t offset = kFloorOffset; offset < kFloorOffset + kFloorBytes; ++offset)
    if (machine.work[offset] != 0xFF) report.add("floor byte " + std::to_string(offset) + " is not all taken");
  for (uint32_t offset = kScreenBytes; offset < plane3.size(); ++offset)
    if (plane3[offset] != 0) report.add("plane 3 is set below row 479 at offset " + std::to_string(offset));
  for (uint32_t offset = 0; offset < kScreenBytes; ++offset) {
    // Leaves the pixels set in plane 3 that neither the known picture nor the map accounts for:
    // plane 0xF0, picture 0xC0 and map 0x20 leave 0x10.
    const uint8_t stray = static_cast<uint8_t>(plane3[offset] & ~not_sand[offset] & ~machine.work[offset]);
    for (uint8_t mask = 0x80; mask != 0; mask = static_cast<uint8_t>(mask >> 1))
      if (stray & mask) report.add("sand at " + pixel_name(offset, mask) + " is not taken in the map");
  }
}

}  // namespace

::testing::AssertionResult sand_invariants_hold(const emulated::Machine& machine, const GrainPoolRecord& pool,
                                                const Plane3Picture& not_sand) {
  Report report;
  check_slots(machine, pool, report);
  check_memory(machine, not_sand, report);
  if (report.faults == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << report.faults << " sand invariant(s) broken:" << report.text.str();
}

::testing::AssertionResult sand_invariants_hold(const emulated::Machine& machine, const GrainPoolRecord& pool) {
  // An empty picture excuses no pixel, so everything set on screen in plane 3 must be taken in the
  // map.
  static const Plane3Picture nothing{};
  return sand_invariants_hold(machine, pool, nothing);
}

}  // namespace testing_support
