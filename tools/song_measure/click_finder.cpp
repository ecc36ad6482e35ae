#include "click_finder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace song_measure {

namespace {

// The steps of one side and their running sum of squares.
struct SideSteps {
  std::vector<int> step;           // step[i] = x[i] - x[i - 1], step[0] = 0
  std::vector<double> sum_square;  // sum of step^2 over [0, i)

  SideSteps(const std::vector<int16_t>& stereo, size_t side) {
    const size_t frames = stereo.size() / 2;
    step.resize(frames);
    sum_square.resize(frames + 1);
    for (size_t i = 1; i < frames; ++i) step[i] = stereo[2 * i + side] - stereo[2 * (i - 1) + side];
    for (size_t i = 0; i < frames; ++i) sum_square[i + 1] = sum_square[i] + double(step[i]) * step[i];
  }

  // The RMS step around i: `window` steps each side, the `guard` right at i
  // on either side left out (the click itself and its ringing in the
  // core's output filter).
  double local_rms(size_t i, const ClickRule& rule) const {
    const size_t frames = step.size();
    const size_t guard_lo = i > rule.guard ? i - rule.guard : 0;
    const size_t lo = guard_lo > rule.window ? guard_lo - rule.window : 0;
    const size_t guard_hi = std::min(frames, i + rule.guard + 1);
    const size_t hi = std::min(frames, guard_hi + rule.window);
    const double before = sum_square[guard_lo] - sum_square[lo];
    const double after = sum_square[hi] - sum_square[guard_hi];
    if (rule.level == LocalLevel::both_sides) {
      const size_t count = (guard_lo - lo) + (hi - guard_hi);
      return count > 0 ? std::sqrt((before + after) / double(count)) : 0.0;
    }
    auto rms = [](double sum, size_t count) { return count > 0 ? std::sqrt(sum / double(count)) : 0.0; };
    return std::max(rms(before, guard_lo - lo), rms(after, hi - guard_hi));
  }
};

}  // namespace

std::vector<Click> find_clicks(const std::vector<int16_t>& stereo, const ClickRule& rule) {
  const SideSteps sides[2] = {SideSteps(stereo, 0), SideSteps(stereo, 1)};
  std::vector<Click> clicks;
  const size_t frames = stereo.size() / 2;
  size_t cluster_start = 0;  // steps within `merge` of it are one click, at the largest of them
  for (size_t i = 1; i < frames; ++i) {
    Click found;
    for (int s = 0; s < 2; ++s) {
      const int step = std::abs(sides[s].step[i]);
      if (step <= rule.min_step) continue;
      const double local = sides[s].local_rms(i, rule);
      const double ratio = local > 0 ? step / local : 1e9;
      if (ratio > rule.times_local && step > found.step) found = {i, step, ratio, s};
    }
    if (found.step == 0) continue;
    if (!clicks.empty() && i - cluster_start < rule.merge) {
      if (found.step > clicks.back().step) clicks.back() = found;
      continue;
    }
    cluster_start = i;
    clicks.push_back(found);
  }
  return clicks;
}

}  // namespace song_measure
