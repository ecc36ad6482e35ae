/*
 * Sets each click beside the FM key-ons around it and formats both as text. list_clicks turns a
 * click's frame into machine time, derives the song tick from that, and scans the recorded OPL
 * writes for key-ons close by, asking channel_sound for a channel's samples only when one matches.
 * channels_keyed_near applies the same two tests but keeps only the channel numbers.
 */
#include "click_report.h"

#include <cstdio>
#include <set>

#include "frame/frame_clock.h"
#include "host/sound/sample_clock.h"
#include "host/sound/sound_engine.h"

namespace song_measure {

namespace {

constexpr uint64_t kTickCycles = kFrameClockDivisor;
constexpr uint64_t kNearKeyOn = emulated::kPitHz * 2 / 1000;
constexpr uint32_t kRate = host::sound::kDefaultRate;

// The part that plays on each OPL2 channel (the song's track table).
const char* part_of_channel(unsigned channel) {
  static const char* const kParts[9] = {"tom", "tom", "piano", "bass", "bass", "piano", "lead", "lead", "-"};
  return channel < 9 ? kParts[channel] : "-";
}

double seconds(uint64_t time) { return double(time) / double(emulated::kPitHz); }

// The frame is counted at kRate, so the clicks must come from sound rendered at that rate for
// their times to match the recording's.
uint64_t click_time(const Click& click) { return host::sound::first_time_of(click.frame, kRate); }

bool is_key_on(const emulated::OplWrite& write) {
  return write.reg >= 0xB0 && write.reg <= 0xB8 && (write.value & 0x20);
}

// Adding the margin to either side, rather than subtracting it, keeps the unsigned times from
// wrapping near zero.
bool near(const emulated::OplWrite& write, uint64_t time) {
  return write.time + kNearKeyOn >= time && write.time <= time + kNearKeyOn;
}

}  // namespace

std::vector<unsigned> channels_keyed_near(const std::vector<Click>& clicks, const SongRecording& recording) {
  // The set drops repeats and gives the channels in ascending order.
  std::set<unsigned> channels;
  for (const auto& click : clicks) {
    const uint64_t time = click_time(click);
    for (const auto& write : recording.opl) {
      if (is_key_on(write) && near(write, time)) channels.insert(write.reg - 0xB0);
    }
  }
  return {channels.begin(), channels.end()};
}

ClickListing list_clicks(const char* label, const char* rule_name, const std::vector<Click>& clicks,
                         const SongMap& map, const SongRecording& recording, const ChannelSound& channel_sound) {
  const uint64_t period_end = recording.song_start + map.score.length * kTickCycles;
  ClickListing listing;
  std::string lines;
  for (const auto& click : clicks) {
    const uint64_t time = click_time(click);
    // Must come before the tick is computed: the unsigned subtraction would wrap for a click ahead
    // of the song. Clicks past period_end are still listed, just not counted.
    if (time < recording.song_start) continue;
    if (time < period_end) ++listing.in_period;
    const uint64_t tick = (time - recording.song_start) / kTickCycles;
    std::string keyed;
    for (const auto& write : recording.opl) {
      if (!is_key_on(write) || !near(write, time)) continue;
      const unsigned channel = write.reg - 0xB0;
      const auto& alone = channel_sound(channel);
      // Samples are interleaved, so the same side's previous sample lies two entries back: frame
      // 2000 on the right compares entry 4001 with 3999. Frame 0 has no predecessor and gives 0.
      const size_t at = 2 * click.frame + static_cast<size_t>(click.side);
      const int own_step = at >= 2 && at < alone.size() ? alone[at] - alone[at - 2] : 0;
      char buffer[80];
      std::snprintf(buffer, sizeof buffer, " ch%u %s %+.1fms step %+d", channel, part_of_channel(channel),
                    (double(write.time) - double(time)) * 1000.0 / double(emulated::kPitHz), own_step);
      keyed += buffer;
    }
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "    %-12s %7.2f s  %s step %5d  x%-5.1f key-on:%s\n", map.where(tick).c_str(),
                  seconds(time), click.side == 0 ? "L" : "R", click.step, click.times_local,
                  keyed.empty() ? " none" : keyed.c_str());
    lines += buffer;
  }
  const double minutes = double(map.score.length * kTickCycles) / double(emulated::kPitHz) / 60.0;
  char heading[160];
  std::snprintf(heading, sizeof heading, "clicks %-4s %-12s %3zu in the period, %.2f a minute\n", label, rule_name,
                listing.in_period, double(listing.in_period) / minutes);
  // The heading goes in front but is built last, as its count is known only after the loop.
  listing.text = heading + lines;
  return listing;
}

}  // namespace song_measure
