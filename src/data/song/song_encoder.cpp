/*
 * Walks one part's notes in time order and writes events and bytes side by side: delays up to a
 * tick, then the notes on it, and at the end a delay up to the score's length and the loop. Exact
 * rules limit the delays to listed values, which takes a search for a fitting sum; other rules cut
 * a gap into the longest delays the format has. A gap that cannot be made leaves a fault in the
 * result and ends the track there.
 */
#include "song_encoder.h"

#include <algorithm>
#include <limits>
#include <string>

#include "data/song_format.h"

namespace song {

namespace {

// A long delay holds 1 to 4096 units.
constexpr uint32_t kLongestDelayTicks = 4096 * kTicksPerDelayUnit;

std::string list_ticks(const std::vector<uint32_t>& values) {
  std::string text;
  for (uint32_t value : values) text += (text.empty() ? "" : ", ") + std::to_string(value);
  return text;
}

// The fewest delays from `values` that add up to `gap`, larger ones first.
std::vector<uint32_t> split_gap(uint32_t gap, std::vector<uint32_t> values) {
  // Larger values first settles ties: 90 from 10, 45 and 80 is two delays either way, and comes
  // out as 80, 10 and not 45, 45.
  std::sort(values.rbegin(), values.rend());
  constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
  std::vector<uint32_t> fewest(gap + 1, kNone);
  fewest[0] = 0;
  // Works out the fewest delays for every sum up to the gap, since taking the largest value each
  // time can get stuck. For 60 from 10, 20 and 55, taking 55 leaves 5, which nothing fills, while
  // 20 + 20 + 20 works.
  for (uint32_t sum = 1; sum <= gap; ++sum) {
    for (uint32_t value : values) {
      if (value <= sum && fewest[sum - value] != kNone) fewest[sum] = std::min(fewest[sum], fewest[sum - value] + 1);
    }
  }
  std::vector<uint32_t> parts;
  // An empty result means the gap cannot be made. A gap of 0 would look the same, so add_gap
  // returns before asking.
  if (fewest[gap] == kNone) return parts;
  // Walks back from the gap, each time taking a value that leaves exactly one delay fewer to find,
  // so it ends at 0.
  for (uint32_t left = gap; left > 0;) {
    for (uint32_t value : values) {
      if (value <= left && fewest[left - value] != kNone && fewest[left - value] + 1 == fewest[left]) {
        parts.push_back(value);
        left -= value;
        break;
      }
    }
  }
  return parts;
}

class Encoder {
 public:
  Encoder(const Score& score, const TrackRule& rule, int track) : score_(score), rule_(rule), track_(track) {}

  // Runs once, as it moves the result out. The score needs at least one bar, and the part's notes
  // must be in time order, or the unsigned gap would wrap.
  EncodedTrack encode() {
    const auto& notes = score_.parts[rule_.part];
    uint32_t now = 0;
    uint16_t bar = score_.bars.front().number;
    for (size_t at = 0; at < notes.size();) {
      if (!add_gap(now, notes[at].tick - now, bar)) return std::move(out_);
      now = notes[at].tick;
      // Set after the gap is written, so a delay belongs to the bar of the note before it, or to
      // the first bar when no note came yet.
      bar = notes[at].bar;
      for (; at < notes.size() && notes[at].tick == now; ++at) add_note(notes[at]);
    }
    // Fills the time after the last note, so that the track loops at the score's end. A part
    // without notes becomes one gap of the whole length.
    if (!add_gap(now, score_.length - now, bar)) return std::move(out_);
    TrackEvent loop;
    loop.kind = TrackEvent::Kind::loop;
    loop.tick = score_.length;
    loop.bar = bar;
    add(loop, {kEventLoop});
    return std::move(out_);
  }

 private:
  void add(const TrackEvent& event, std::initializer_list<uint8_t> bytes) {
    out_.events.push_back(event);
    out_.bytes.insert(out_.bytes.end(), bytes);
  }

  void add_note(const ScoreNote& note) {
    const VoiceRule& voice = rule_.voices[note.voice];
    TrackEvent event;
    event.channel = voice.channel;
    event.note = note.pitch;
    event.tick = note.tick;
    event.bar = note.bar;
    event.line = note.line;
    event.column = note.column;
    // Only a voice's first note carries instrument and velocity; later ones leave the instrument
    // nibble 0, which keeps what the channel has.
    if (!started_[note.voice]) {
      started_[note.voice] = true;
      event.instrument = voice.instrument;
      event.velocity = true;
    }
    // Channel 4 with instrument 4 gives 0x44. Channels must stay within 0 to 8, as a higher one
    // would no longer read as a note event.
    const auto head = static_cast<uint8_t>(event.channel << 4 | event.instrument);
    if (event.velocity) {
      add(event, {head, static_cast<uint8_t>(event.note | kNoteHasVelocity), kFirstVelocity});
    } else {
      add(event, {head, event.note});
    }
  }

  uint32_t bar_line(uint16_t bar) const {
    const size_t index = static_cast<size_t>(bar - score_.bars.front().number);
    return index < score_.bars.size() ? score_.bars[index].line : 0;
  }

  // False when the gap cannot be made; the fault says why.
  bool add_gap(uint32_t tick, uint32_t gap, uint16_t bar) {
    if (gap == 0) return true;
    std::vector<uint32_t> parts;
    if (rule_.exact) {
      std::vector<uint32_t> values = rule_.short_delays;
      values.insert(values.end(), rule_.long_delays.begin(), rule_.long_delays.end());
      // The opening delay is offered only to the gap at tick 0, so no later gap can be built from
      // it.
      if (tick == 0 && rule_.opening_delay != 0) values.push_back(rule_.opening_delay);
      parts = split_gap(gap, values);
      if (parts.empty()) {
        out_.fault = EncodeFault{bar, bar_line(bar),
                                 "track " + std::to_string(track_) + ": a gap of " + std::to_string(gap) +
                                     " ticks at bar " + std::to_string(bar) + " cannot be made of delays " +
                                     list_ticks(values)};
        return false;
      }
    } else {
      if (gap % kTicksPerDelayUnit != 0) {
        out_.fault = EncodeFault{bar, bar_line(bar),
                                 "a gap of " + std::to_string(gap) + " ticks at bar " + std::to_string(bar) +
                                     ": delays come in steps of 5 ticks, so a fermata must add a multiple of 5"};
        return false;
      }
      // The longest delay is 4096 * 5 = 20480 ticks, so a gap of 25000 becomes 20480 and 4520.
      for (uint32_t left = gap; left > 0;) {
        const uint32_t ticks = std::min(left, kLongestDelayTicks);
        parts.push_back(ticks);
        left -= ticks;
      }
    }
    for (uint32_t ticks : parts) {
      TrackEvent event;
      event.ticks = ticks;
      event.tick = tick;
      event.bar = bar;
      // The format stores one unit less than it waits: 45 ticks are 9 units, stored as 8, and give
      // the byte 0xD8.
      const uint32_t units = ticks / kTicksPerDelayUnit - 1;
      // Under an exact rule the list decides the form, so a value listed only as long takes two
      // bytes even if it would fit in one.
      const bool listed_short = !rule_.exact || std::find(rule_.short_delays.begin(), rule_.short_delays.end(),
                                                          ticks) != rule_.short_delays.end();
      if (listed_short && ticks <= kLongestShortDelayTicks) {
        event.kind = TrackEvent::Kind::short_delay;
        add(event, {static_cast<uint8_t>(kEventShortDelay | units)});
      } else {
        event.kind = TrackEvent::Kind::long_delay;
        // 160 ticks store 31 and give 0xE0 0x1F; the high four bits of the count share the event
        // byte.
        add(event, {static_cast<uint8_t>(kEventLongDelay | (units >> 8)), static_cast<uint8_t>(units & 0xFF)});
      }
      tick += ticks;
    }
    return true;
  }

  const Score& score_;
  const TrackRule& rule_;
  int track_;
  bool started_[2] = {false, false};
  EncodedTrack out_;
};

}  // namespace

EncodedTrack encode_track(const Score& score, const TrackRule& rule, int track) {
  return Encoder(score, rule, track).encode();
}

}  // namespace song
