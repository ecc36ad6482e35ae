/*
 * Holds the two rule sets, the built-in song's exact figures and a looser set for board songs
 * derived from them. Each is built on first use and shared by reference.
 */
#include "song_rules.h"

namespace song {

const SongRules& stormharbour_rules() {
  static const SongRules rules = {
      {
          {kLead, {{{6, 1, {}}, {7, 1, {}}}}, 2295, 790, 712, 61, 87, {10, 20, 55}, {}, 1280, {}},
          {kTom, {{{0, 2, 0}, {1, 0, {}}}}, 1377, 458, 458, 37, 61, {10, 45, 80}, {160}, 0, 39},
          {kPiano, {{{2, 0, 0}, {5, 3, 20}}}, 2816, 984, 845, 63, 87, {10, 20, 55}, {}, 0, {}},
          {kBass, {{{4, 4, 0}, {3, 0, {}}}}, 1377, 458, 458, 37, 61, {10, 45, 80}, {160}, 0, {}},
      },
      9795,
  };
  return rules;
}

const SongRules& board_song_rules() {
  static const SongRules rules = [] {
    // Starts from a copy, so a change to the built-in parts, channels or instruments reaches board
    // songs too.
    SongRules board = stormharbour_rules();
    for (TrackRule& track : board.tracks) {
      track.lowest = 13;
      track.highest = 108;
      for (VoiceRule& voice : track.voices) voice.first_tick.reset();
      track.opening_delay = 0;
      track.first_note.reset();
      track.exact = false;
    }
    // Zero makes rule_problems take the score's own length.
    board.length = 0;
    return board;
  }();
  return rules;
}

}  // namespace song
