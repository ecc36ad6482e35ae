// The generator's sequence from its stored state and the rules by which
// columns and directions throw values away. Expected values worked out by
// hand from the generator's three stages.
#include <gtest/gtest.h>

#include <vector>

#include "effects/random.h"
#include "support/intro_run.h"
#include "support/sand_scene.h"

namespace {

using testing_support::quiet_machine;
using testing_support::run_as_routine;

// States with s0 = s1 = 0 whose next value is the one named: the first two
// stages then give u = 0x84DE and v = 0xF46A, and s2 fixes the result.
constexpr RandomStateRecord kDraws027F{0, 0, 0x06EB};  // low 10 bits 639
constexpr RandomStateRecord kDraws0280{0, 0, 0x06E8};  // 640, then 0x8B46 (838), then 0xA926 (294)
constexpr RandomStateRecord kDraws0004{0, 0, 0x0B64};
constexpr RandomStateRecord kDraws0030{0, 0, 0x0B38};
constexpr RandomStateRecord kDraws8000{0, 0, 0x8B68};
constexpr RandomStateRecord kDraws0000{0, 0, 0x0B68};  // 0, then 0x8FC6

// Runs `draw` on a fresh machine, from the stored state or from `state`.
template <typename Draw>
std::vector<int> draws(int count, Draw draw, const RandomStateRecord* state = nullptr) {
  std::vector<int> values;
  auto machine = quiet_machine();
  run_as_routine(*machine, [&] {
    if (state) RandomState = *state;
    for (int i = 0; i < count; ++i) values.push_back(draw());
  });
  return values;
}

bool operator==(const RandomStateRecord& a, const RandomStateRecord& b) {
  return a.s0 == b.s0 && a.s1 == b.s1 && a.s2 == b.s2;
}

TEST(RandomNext, GivesTheStoredSequence) {
  EXPECT_EQ(draws(5, random_next), (std::vector<int>{0xF800, 0x652F, 0xC66E, 0x0FB5, 0xC8F4}));
}

TEST(RandomNext, FirstCallLeavesTheStagesAsWorkedOut) {
  auto machine = quiet_machine();
  run_as_routine(*machine, [] {
    EXPECT_TRUE((RandomState == RandomStateRecord{0x348B, 0x7F34, 0x32BF}));
    random_next();
    EXPECT_TRUE((RandomState == RandomStateRecord{0x570B, 0x1D1B, 0x8DEE}))
        << std::hex << RandomState.s0 << " " << RandomState.s1 << " " << RandomState.s2;
  });
}

TEST(RandomNext, EveryRunStartsFromTheStoredState) {
  auto machine = quiet_machine();
  run_as_routine(*machine, [] {
    for (int i = 0; i < 100; ++i) random_next();
  });
  EXPECT_EQ(draws(1, random_next), std::vector<int>{0xF800});
}

TEST(RandomColumn, GivesTheStoredColumnsAndThrowsAwayWhatLiesPastTheScreen) {
  // The fourth call throws away 0x0FB5 (949) and keeps 0xC8F4 (244).
  EXPECT_EQ(draws(5, random_column), (std::vector<int>{0, 303, 622, 244, 369}));
}

TEST(RandomColumn, KeepsLowBits639AndDrawsAgainOn640) {
  EXPECT_EQ(draws(1, random_next, &kDraws027F), std::vector<int>{0x027F});
  EXPECT_EQ(draws(1, random_column, &kDraws027F), std::vector<int>{639});
  EXPECT_EQ(draws(3, random_next, &kDraws0280), (std::vector<int>{0x0280, 0x8B46, 0xA926}));
  EXPECT_EQ(draws(1, random_column, &kDraws0280), std::vector<int>{294});
}

TEST(RandomDirection, GivesTheStoredDirections) {
  // 0xF800 has its lowest non-zero 2-bit group in bits 11-10.
  EXPECT_EQ(draws(5, random_direction), (std::vector<int>{2, 3, 2, 1, 1}));
}

struct DirectionCase {
  RandomStateRecord state;
  int first_value;
  int direction;
  int draws_used;
};

class RandomDirectionGroups : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(RandomDirectionGroups, TakesTheLowestNonZeroGroupAndDrawsAgainOnZero) {
  const DirectionCase& c = GetParam();
  EXPECT_EQ(draws(1, random_next, &c.state), std::vector<int>{c.first_value});
  auto machine = quiet_machine();
  run_as_routine(*machine, [&c] {
    RandomState = c.state;
    EXPECT_EQ(random_direction(), c.direction);
    // The state shows how many values were drawn.
    const RandomStateRecord after = RandomState;
    RandomState = c.state;
    for (int i = 0; i < c.draws_used; ++i) random_next();
    EXPECT_TRUE(after == RandomState);
  });
}

INSTANTIATE_TEST_SUITE_P(Values, RandomDirectionGroups,
                         ::testing::Values(DirectionCase{kDraws0004, 0x0004, 1, 1},
                                           DirectionCase{kDraws0030, 0x0030, 3, 1},
                                           DirectionCase{kDraws8000, 0x8000, 2, 1},
                                           // 0 is thrown away; 0x8FC6 ends in binary 10.
                                           DirectionCase{kDraws0000, 0x0000, 2, 2}));

}  // namespace
