/*
 * Compares encoded tracks with their rules and collects the mismatches as messages, going on after
 * a broken figure instead of stopping there. An exact rule leads to checks of sizes, notes, delay
 * values and voice entries; any other rule only to playable notes and a full length. A separate
 * pass adds up the MIDI bytes that fall on each tick, because that limit holds for the tracks
 * together and no single track can show it.
 */
#include "song_checks.h"

#include <algorithm>
#include <cstdint>
#include <map>


namespace song {

namespace {

// Gives the distance without a sign and lets the word tell the direction: 1370 against 1377 with
// "too many" and "too few" gives "7 too few". Equal values would read as "0 too few", so callers
// compare first.
std::string how_far(int64_t actual, int64_t wanted, const char* over, const char* under) {
  const int64_t off = actual - wanted;
  return std::to_string(off > 0 ? off : -off) + " " + (off > 0 ? over : under);
}

std::string list_ticks(const std::vector<uint32_t>& values) {
  std::string text;
  for (uint32_t value : values) text += (text.empty() ? "" : ", ") + std::to_string(value);
  return text;
}

// Serves for one run: run() moves the collected problems out, and the rule and track are held by
// reference, so both must outlive the check.
class TrackCheck {
 public:
  TrackCheck(const TrackRule& rule, const EncodedTrack& track, int index, uint32_t length)
      : rule_(rule), track_(track), prefix_("track " + std::to_string(index) + ": "), length_(length) {}

  std::vector<SongProblem> run() {
    // Without an exact rule the sizes, delay lists and entries are no requirement, so only what
    // the format and the sequencer need is checked.
    if (!rule_.exact) {
      check_range();
      check_length();
      return std::move(problems_);
    }
    count("bytes", static_cast<int64_t>(track_.bytes.size()), rule_.bytes);
    check_notes();
    check_delays();
    check_entries();
    return std::move(problems_);
  }

 private:
  void problem(const std::string& message, uint32_t line = 0, uint32_t column = 0) {
    problems_.push_back({prefix_ + message, line, column});
  }

  // A board's song: every note where the chip and the sequencer can play it.
  void check_range() {
    // Reports each note out of range at its own place in the score, and without the track prefix
    // that problem() would add.
    for (const TrackEvent& event : track_.events) {
      if (event.kind != TrackEvent::Kind::note) continue;
      if (event.note >= rule_.lowest && event.note <= rule_.highest) continue;
      problems_.push_back({"note " + std::to_string(event.note) + (event.note < rule_.lowest ? " is below" : " is above") +
                               " the notes the intro plays, " + std::to_string(rule_.lowest) + " to " +
                               std::to_string(rule_.highest) + " (C#0 to C8)",
                           event.line, event.column});
    }
  }

  // Tracks loop on their own, so one whose delays fall short of the length would start again early
  // and drift against the others.
  void check_length() {
    int64_t sum = 0;
    for (const TrackEvent& event : track_.events)
      if (event.kind == TrackEvent::Kind::short_delay || event.kind == TrackEvent::Kind::long_delay) sum += event.ticks;
    if (sum != length_) {
      problem("delays add up to " + std::to_string(sum) + " ticks, " + how_far(sum, length_, "too long", "short"));
    }
  }

  void count(const char* what, int64_t actual, int64_t wanted) {
    if (actual != wanted) {
      problem(std::to_string(actual) + " " + what + ", " + how_far(actual, wanted, "too many", "too few"));
    }
  }

  void check_notes() {
    int64_t notes = 0;
    // Both start values lie outside the format's note numbers 0 to 127, so the first note replaces
    // the two of them.
    int lowest = 128;
    int highest = -1;
    for (const TrackEvent& event : track_.events) {
      if (event.kind != TrackEvent::Kind::note) continue;
      ++notes;
      lowest = std::min<int>(lowest, event.note);
      highest = std::max<int>(highest, event.note);
      const std::string range = std::to_string(rule_.lowest) + ".." + std::to_string(rule_.highest);
      const std::string note = "note " + std::to_string(event.note) + " at bar " + std::to_string(event.bar);
      if (event.note < rule_.lowest) problem(note + " below the range " + range, event.line, event.column);
      if (event.note > rule_.highest) problem(note + " above the range " + range, event.line, event.column);
    }
    count("notes", notes, rule_.notes);
    // With no notes, lowest and highest still hold their start values and would give two senseless
    // messages.
    if (notes == 0) return;
    // The range must be reached as well as kept: with 61 to 87, a track whose lowest note is 63 is
    // a problem even though no note is out of range.
    if (lowest > rule_.lowest) {
      problem("lowest note " + std::to_string(lowest) + ", the range goes down to " + std::to_string(rule_.lowest));
    }
    if (highest < rule_.highest) {
      problem("highest note " + std::to_string(highest) + ", the range goes up to " +
              std::to_string(rule_.highest));
    }
  }

  // Sorts the delays into short, long and opening while adding up their bytes and ticks, then
  // holds each group to the rule. The kind comes from how the event was encoded, not from its
  // length.
  void check_delays() {
    int64_t delay_bytes = 0;
    int64_t sum = 0;
    std::vector<uint32_t> shorts;
    std::vector<uint32_t> longs;
    size_t opening_count = 0;
    for (size_t at = 0; at < track_.events.size(); ++at) {
      const TrackEvent& event = track_.events[at];
      if (event.kind == TrackEvent::Kind::short_delay) {
        ++delay_bytes;
        shorts.push_back(event.ticks);
      } else if (event.kind == TrackEvent::Kind::long_delay) {
        delay_bytes += 2;
        // Only the very first event can be the opening delay. The same length later in the track
        // lands among the long delays, and is reported there unless the rule lists it.
        if (rule_.opening_delay != 0 && at == 0 && event.ticks == rule_.opening_delay) {
          ++opening_count;
        } else {
          longs.push_back(event.ticks);
        }
      } else {
        continue;
      }
      sum += event.ticks;
    }
    count("bytes of delays", delay_bytes, rule_.delay_bytes);
    if (sum != length_) {
      problem("delays add up to " + std::to_string(sum) + " ticks, " + how_far(sum, length_, "too long", "short"));
    }
    check_values("short", shorts, rule_.short_delays);
    check_values("long", longs, rule_.long_delays);
    if (rule_.opening_delay != 0 && opening_count == 0) {
      problem("the first event is not the long delay of " + std::to_string(rule_.opening_delay) + " ticks");
    }
  }

  // Checks both ways: each allowed value must occur, and each used value must be allowed. With 10,
  // 20, 55 allowed and 10, 20, 30 used, it reports that 55 is absent and that 30 is foreign.
  void check_values(const char* kind, const std::vector<uint32_t>& used, const std::vector<uint32_t>& allowed) {
    for (uint32_t value : allowed) {
      if (std::find(used.begin(), used.end(), value) == used.end()) {
        problem(std::string("no ") + kind + " delay of " + std::to_string(value) + " ticks (the track uses " +
                (allowed.empty() ? "none" : list_ticks(allowed)) + ")");
      }
    }
    for (uint32_t value : used) {
      if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
        problem(std::string("a ") + kind + " delay of " + std::to_string(value) + " ticks (the track uses " +
                (allowed.empty() ? "none" : list_ticks(allowed)) + ")");
        // Stops at the first foreign value, so a track full of them gives one message and not one
        // per delay.
        return;
      }
    }
  }

  // Finds where each voice enters and which note opens the track. The pointers lead into the
  // track's events, which stay unchanged during the check.
  void check_entries() {
    const TrackEvent* first[2] = {nullptr, nullptr};
    const TrackEvent* first_note = nullptr;
    for (const TrackEvent& event : track_.events) {
      if (event.kind != TrackEvent::Kind::note) continue;
      if (!first_note) first_note = &event;
      for (int voice = 0; voice < 2; ++voice) {
        // Events carry no voice number, so a voice is recognised by the channel its rule gives it.
        if (!first[voice] && event.channel == rule_.voices[voice].channel) first[voice] = &event;
      }
    }
    for (int voice = 0; voice < 2; ++voice) {
      const VoiceRule& rule = rule_.voices[voice];
      const std::string channel = "channel " + std::to_string(rule.channel);
      if (!first[voice]) {
        problem(channel + " never plays");
        continue;
      }
      // An unset first_tick lets the voice enter anywhere. With 20 wanted, a first note at tick 25
      // is "5 late".
      if (rule.first_tick && first[voice]->tick != *rule.first_tick) {
        problem(channel + " enters at tick " + std::to_string(first[voice]->tick) + ", " +
                how_far(first[voice]->tick, *rule.first_tick, "late", "early") + " for tick " +
                std::to_string(*rule.first_tick));
      }
    }
    if (rule_.opening_delay != 0 && first_note && first_note->tick != rule_.opening_delay) {
      problem("the first note comes at tick " + std::to_string(first_note->tick) + ", " +
              how_far(first_note->tick, rule_.opening_delay, "late", "early") + " for the end of the opening delay");
    }
    // Voice a must open the track, and with the right pitch. A note found for voice a means that
    // first_note is set too, so reading it below needs no test of its own.
    if (rule_.first_note && first[0] && (first[0] != first_note || first[0]->note != *rule_.first_note)) {
      problem("the first note is " + std::to_string(first_note->note) + " on channel " +
              std::to_string(first_note->channel) + ", it must be " + std::to_string(*rule_.first_note) +
              " on channel " + std::to_string(rule_.voices[0].channel));
    }
  }

  const TrackRule& rule_;
  const EncodedTrack& track_;
  std::string prefix_;
  int64_t length_;
  std::vector<SongProblem> problems_;
};

}  // namespace

std::vector<SongProblem> check_track(const TrackRule& rule, const EncodedTrack& track, int index, uint32_t length) {
  return TrackCheck(rule, track, index, length).run();
}

std::vector<SongProblem> check_tick_load(const std::vector<EncodedTrack>& tracks) {
  struct Load {
    uint32_t bytes = 0;
    const TrackEvent* first = nullptr;  // written first in the score
  };
  // Ordered by tick, so the problems come out in time order.
  std::map<uint32_t, Load> loads;
  for (const auto& track : tracks) {
    for (const auto& event : track.events) {
      if (event.kind != TrackEvent::Kind::note) continue;
      Load& load = loads[event.tick];
      // A note costs 6 bytes, or 8 with its instrument. Seven plain notes make 42 and just pass;
      // if one of them brings an instrument, the tick has 44 and is reported.
      load.bytes += 6 + (event.instrument != 0 ? 2 : 0);
      // Keeps the note on the lowest score line as the place to report; among notes on the same
      // line the first one met stays, so the earlier track wins.
      if (!load.first || event.line < load.first->line) load.first = &event;
    }
  }
  std::vector<SongProblem> problems;
  for (const auto& [tick, load] : loads) {
    if (load.bytes > kMaxTickMidiBytes) {
      problems.push_back({"song: the notes at tick " + std::to_string(tick) + " (bar " + std::to_string(load.first->bar) +
                              ") send " + std::to_string(load.bytes) + " MIDI bytes, more than " +
                              std::to_string(kMaxTickMidiBytes),
                          load.first->line, load.first->column});
    }
  }
  return problems;
}

}  // namespace song
