#include "click_finder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace song_measure {

namespace {

// The steps of one side and their running sum of squares.
struct SideSteps {
  std::vector<int> step;          // step[i] = x[i] - x[i - 1], step[0] = 0
  std::vector<double> sum_square;  // sum of step^2 over [0, i)

  SideSteps(const std::vector<int16_t>& stereo, size_t side) {
    const size_t frames = stereo.size() / 2;
    step.resize(frames);
    sum_square.resize(frames + 1);
    for (size_t i = 1; i < frames; ++i) step[i] = stereo[2 * i + side] - stereo[2 * (i - 1) + side];
    for (size_t i = 0; i < frames; ++i) sum_square[i + 1] = sum_square[i] + double(step[i]) * step[i];
  }

  // The larger of the RMS steps just before i and just after it, the few
  // right at i left out (the click itself and its ringing in the core's
  // output filter). A note that starts from silence with a bright attack
  // steps as hard after its first sample as at it, so it is no click; a
  // jump inside a sound, or a sound cut off, is one.
  double local_rms(size_t i, uint32_t window) const {
    constexpr size_t kGuard = 2;
    const size_t frames = step.size();
    const size_t lo = i > window + kGuard ? i - window - kGuard : 0;
    const size_t guard_lo = i > kGuard ? i - kGuard : 0;
    const size_t guard_hi = std::min(frames, i + kGuard + 1);
    const size_t hi = std::min(frames, guard_hi + window);
    auto rms = [&](size_t from, size_t to) {
      return to > from ? std::sqrt((sum_square[to] - sum_square[from]) / double(to - from)) : 0.0;
    };
    return std::max(rms(lo, guard_lo), rms(guard_hi, hi));
  }
};

}  // namespace

std::vector<Click> find_clicks(const std::vector<int16_t>& stereo, const ClickRule& rule) {
  const SideSteps sides[2] = {SideSteps(stereo, 0), SideSteps(stereo, 1)};
  std::vector<Click> clicks;
  const size_t frames = stereo.size() / 2;
  for (size_t i = 1; i < frames; ++i) {
    Click found;
    for (const SideSteps& side : sides) {
      const int step = std::abs(side.step[i]);
      if (step <= rule.min_step) continue;
      const double local = side.local_rms(i, rule.window);
      const double ratio = local > 0 ? step / local : 1e9;
      if (ratio > rule.times_local && step > found.step) found = {i, step, ratio};
    }
    if (found.step == 0) continue;
    if (!clicks.empty() && i - clicks.back().frame < rule.merge) {
      if (found.step > clicks.back().step) {
        found.frame = clicks.back().frame;
        clicks.back() = found;
      }
      continue;
    }
    clicks.push_back(found);
  }
  return clicks;
}

}  // namespace song_measure
