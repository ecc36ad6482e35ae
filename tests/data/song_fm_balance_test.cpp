// The song as a listener with only an OPL2 hears it: over one period the
// lead's channels against all the others, each rendered from the intro's
// own register writes with the other side's key-on bits cleared and
// metered as ITU-R BS.1770 (K-weighting, 400 ms blocks, both gates).
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/frame_clock.h"
#include "host/core/options.h"
#include "host/core/sound_devices.h"
#include "host/native/record_device_streams.h"
#include "host/sound/native/native_sound_tables.h"
#include "host/sound/sample_clock.h"
#include "host/sound/sound_engine.h"
#include "song_rules.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double run(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages for `rate` (the high shelf and the high pass).
Biquad shelf(double rate) {
  const double k = std::tan(kPi * 1681.974450955533 / rate), q = 0.7071752369554196;
  const double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad high_pass(double rate) {
  const double k = std::tan(kPi * 38.13547087602444 / rate), q = 0.5003270373238773;
  const double a0 = 1.0 + k / q + k * k;
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// Integrated loudness (LUFS) of interleaved stereo from frame `from` to `to`.
double integrated_loudness(const std::vector<int16_t>& stereo, size_t from, size_t to, uint32_t rate) {
  Biquad filters[2][2] = {{shelf(rate), high_pass(rate)}, {shelf(rate), high_pass(rate)}};
  const size_t hop = rate / 10;
  std::vector<double> hops;
  double sum = 0;
  for (size_t i = from, n = 0; i < to; ++i) {
    for (int side = 0; side < 2; ++side) {
      const double y = filters[side][1].run(filters[side][0].run(stereo[2 * i + side] / 32768.0));
      sum += y * y;
    }
    if (++n == hop) {
      hops.push_back(sum / double(hop));
      sum = 0;
      n = 0;
    }
  }
  auto lufs = [](double power) { return -0.691 + 10.0 * std::log10(power); };
  std::vector<double> blocks;
  for (size_t k = 3; k < hops.size(); ++k) blocks.push_back((hops[k] + hops[k - 1] + hops[k - 2] + hops[k - 3]) / 4);
  auto gated_mean = [&](double gate) {
    double total = 0;
    size_t count = 0;
    for (double block : blocks) {
      if (block > 0 && lufs(block) > gate) {
        total += block;
        ++count;
      }
    }
    return count ? total / double(count) : 0.0;
  };
  return lufs(gated_mean(lufs(gated_mean(-70.0)) - 10.0));
}

struct FmRun {
  std::vector<emulated::OplWrite> writes;
  uint64_t song_start = 0;  // the first key-on
  uint64_t end = 0;
};

FmRun record_fm(long frames) {
  host::DeviceStreams streams = host::record_device_streams(frames);
  FmRun run;
  run.writes = std::move(streams.opl);
  run.end = streams.end;
  for (const auto& write : run.writes) {
    if (write.reg >= 0xB0 && write.reg <= 0xB8 && (write.value & 0x20)) {
      run.song_start = write.time;
      break;
    }
  }
  return run;
}

// The default FM core with no General MIDI target; channels outside
// `sounding` never key on, every other write reaches the chip as it came.
std::vector<int16_t> render(const FmRun& run, const std::bitset<9>& sounding) {
  host::Options options;
  options.midi_target = "none";
  std::vector<std::string> messages;
  auto engine = host::make_sound_engine(options, host::sound::native_sound_tables(), messages);
  const uint32_t rate = engine->rate();
  std::vector<int16_t> out(2 * host::sound::sample_at(run.end, rate));
  size_t done = 0;
  for (const auto& write : run.writes) {
    const size_t until = std::min<size_t>(host::sound::sample_at(write.time, rate), out.size() / 2);
    if (until > done) {
      engine->render(out.data() + 2 * done, until - done);
      done = until;
    }
    uint8_t value = write.value;
    if (write.reg >= 0xB0 && write.reg <= 0xB8 && !sounding.test(write.reg - 0xB0)) value &= 0xDF;
    engine->opl_write(write.time, write.reg, value);
  }
  engine->render(out.data() + 2 * done, out.size() / 2 - done);
  return out;
}

TEST(SongFmBalance, TheLeadIsAtMostSixLuUnderTheRestOnTheFmChipAlone) {
  const uint32_t period = song::stormharbour_rules().length;
  const FmRun run = record_fm(static_cast<long>(period) + 100);
  ASSERT_GT(run.song_start, 0u);
  std::bitset<9> lead;
  lead.set(6).set(7);  // track 0's channels
  const auto lead_sound = render(run, lead);
  const auto rest_sound = render(run, ~lead);
  const uint32_t rate = host::sound::kDefaultRate;
  const size_t from = host::sound::sample_at(run.song_start, rate);
  const size_t to = host::sound::sample_at(run.song_start + uint64_t(period) * kFrameClockDivisor, rate);
  ASSERT_LE(to, lead_sound.size() / 2);
  const double lead_lufs = integrated_loudness(lead_sound, from, to, rate);
  const double rest_lufs = integrated_loudness(rest_sound, from, to, rate);
  EXPECT_GE(lead_lufs - rest_lufs, -6.0) << "lead " << lead_lufs << " LUFS, rest " << rest_lufs << " LUFS";
  // Both parts really sound: a silent stem would make the figure meaningless.
  EXPECT_GT(lead_lufs, -40.0);
  EXPECT_GT(rest_lufs, -30.0);
}

}  // namespace
