#include "click_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using song_measure::find_clicks;
using song_measure::kAroundClickRule;
using song_measure::kSideClickRule;

constexpr double kPi = 3.14159265358979323846;
constexpr size_t kFrames = 44100 / 10;  // 100 ms

// One channel's samples; the other side stays silent unless asked for.
struct Signal {
  std::vector<double> left = std::vector<double>(kFrames, 0.0);
  std::vector<double> right = std::vector<double>(kFrames, 0.0);

  std::vector<int16_t> stereo() const {
    std::vector<int16_t> out(2 * kFrames);
    for (size_t i = 0; i < kFrames; ++i) {
      out[2 * i] = static_cast<int16_t>(std::lround(left[i]));
      out[2 * i + 1] = static_cast<int16_t>(std::lround(right[i]));
    }
    return out;
  }
};

void add_sine(std::vector<double>& x, size_t from, double amplitude, double hz) {
  for (size_t i = from; i < x.size(); ++i) x[i] += amplitude * std::sin(2 * kPi * hz * double(i - from) / 44100.0);
}

// A bright tone: a sine at a high frequency, whose steps are all large.
void add_bright(std::vector<double>& x, size_t from, double amplitude) { add_sine(x, from, amplitude, 5000.0); }

TEST(ClickFinder, AJumpInsideASmoothToneIsAClickByBothRules) {
  Signal s;
  add_sine(s.left, 0, 6000, 220);
  for (size_t i = 2000; i < kFrames; ++i) s.left[i] -= 3000;  // the phase restart of a held note
  for (const auto& rule : {kSideClickRule, kAroundClickRule}) {
    const auto clicks = find_clicks(s.stereo(), rule);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].frame, 2000u);
    EXPECT_EQ(clicks[0].side, 0);
    EXPECT_NEAR(clicks[0].step, 3000, 200);
  }
}

TEST(ClickFinder, SmallStepsAndSmoothSoundsAreNoClicks) {
  Signal s;
  s.left[1000] = 180;  // a step of 180 LSB from silence: under the floor of 200
  add_sine(s.right, 0, 20000, 440);
  for (const auto& rule : {kSideClickRule, kAroundClickRule}) EXPECT_TRUE(find_clicks(s.stereo(), rule).empty());
}

// A bright note entering on silence: its first step is as large as the ones
// that follow. The side rule takes the louder side and lets it pass; the
// rule over both sides pools the silence before with it and finds a jump.
TEST(ClickFinder, ABrightEntryOnSilenceIsAClickOnlyOverBothSides) {
  Signal s;
  for (size_t i = 2000; i < kFrames; ++i) s.right[i] = 4000;  // the entry's jump
  add_bright(s.right, 2001, 1200);
  EXPECT_TRUE(find_clicks(s.stereo(), kSideClickRule).empty());
  const auto clicks = find_clicks(s.stereo(), kAroundClickRule);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].frame, 2000u);
  EXPECT_EQ(clicks[0].side, 1);
}

TEST(ClickFinder, StepsWithinTenMillisecondsAreOneClickAtTheLargest) {
  Signal s;
  add_sine(s.left, 0, 6000, 220);
  for (size_t i = 2000; i < kFrames; ++i) s.left[i] += 1500;
  for (size_t i = 2200; i < kFrames; ++i) s.left[i] -= 4000;
  for (size_t i = 3000; i < kFrames; ++i) s.left[i] += 2500;  // 23 ms after the first: a click of its own
  const auto clicks = find_clicks(s.stereo(), kAroundClickRule);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].frame, 2200u);
  EXPECT_NEAR(clicks[0].step, 4000, 200);
  EXPECT_EQ(clicks[1].frame, 3000u);
}

}  // namespace
