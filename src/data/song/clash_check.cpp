/*
 * Checks the score in two passes and returns one sentence for each clash. The first goes through
 * each part's notes, tests them against their chord and files them all by tick; the second
 * compares the notes filed under the same tick, across parts and voices. The filed entries point
 * into the score, which must stay unchanged meanwhile.
 */
#include "clash_check.h"

#include <map>

#include "pitch_name.h"

namespace song {

namespace {

struct Placed {
  const ScoreNote* note;
  Part part;
};

std::string where(const ScoreNote& note) {
  // Sixteenths count from 0 in the score and from 1 in the message.
  return "bar " + std::to_string(note.bar) + " sixteenth " + std::to_string(note.sixteenth + 1);
}

std::string who(const Placed& placed) {
  return std::string(part_name(placed.part)) + " " + (placed.note->voice == 0 ? "a" : "b") + " " +
         pitch_name(placed.note->pitch);
}

const ScoreBar& bar_of(const Score& score, const ScoreNote& note) {
  // Relies on consecutive bar numbers, so the distance from the first bar's number is the index.
  return score.bars[static_cast<size_t>(note.bar - score.bars.front().number)];
}

const ScoreNote* next_in_voice(const std::vector<ScoreNote>& notes, size_t at) {
  for (size_t next = at + 1; next < notes.size(); ++next) {
    if (notes[next].voice == notes[at].voice) return &notes[next];
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> find_clashes(const Score& score) {
  std::vector<std::string> clashes;
  std::map<uint32_t, std::vector<Placed>> by_tick;
  for (size_t part = 0; part < kPartCount; ++part) {
    const auto& notes = score.parts[part];
    for (size_t at = 0; at < notes.size(); ++at) {
      const ScoreNote& note = notes[at];
      const Placed placed{&note, static_cast<Part>(part)};
      // Filed before any test below can skip ahead, so notes that fit their chord still reach the
      // second pass.
      by_tick[note.tick].push_back(placed);
      const Chord& chord = bar_of(score, note).chord_at(note.sixteenth);
      if (chord.contains(note.pitch)) continue;
      if (note.sixteenth % kSixteenthsPerBeat == 0) {
        clashes.push_back(where(note) + ": " + who(placed) + " on the beat, not in " + chord.symbol);
        continue;
      }
      const ScoreNote* next = next_in_voice(notes, at);
      // A voice's last note has no successor; 99 lies outside the allowed steps, so it is reported
      // when foreign to its chord.
      const int step = next ? next->pitch - note.pitch : 99;
      const bool anticipates = step == 0 && bar_of(score, *next).chord_at(next->sixteenth).contains(next->pitch);
      if (step < -2 || step > 2 || (step == 0 && !anticipates)) {
        clashes.push_back(where(note) + ": " + who(placed) + " not in " + chord.symbol +
                          " and not moving on by step");
      }
    }
  }
  for (const auto& [tick, together] : by_tick) {
    for (size_t i = 0; i < together.size(); ++i) {
      for (size_t j = i + 1; j < together.size(); ++j) {
        // Octaves drop out: G4 against Ab4 gives (67 - 68 + 120) % 12 = 11, the reverse order
        // gives 1, and both count as a semitone.
        const int interval = (together[i].note->pitch - together[j].note->pitch + 120) % 12;
        const Chord& chord = bar_of(score, *together[i].note).chord_at(together[i].note->sixteenth);
        const bool both_in_chord = chord.contains(together[i].note->pitch) && chord.contains(together[j].note->pitch);
        if ((interval == 1 || interval == 11) && !both_in_chord) {
          clashes.push_back(where(*together[i].note) + ": " + who(together[i]) + " against " + who(together[j]));
        }
      }
    }
  }
  return clashes;
}

}  // namespace song
