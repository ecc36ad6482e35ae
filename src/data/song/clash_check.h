// Harmony check of the score against its chord symbols:
//  - a note on a beat must belong to the chord of that beat;
//  - a note off the beat outside the chord must move on by step (at most a
//    whole tone) to its voice's next note, as passing and neighbour notes do,
//    or be repeated there as a note of the next chord (an anticipation);
//  - notes that start together must not lie a semitone (or a major seventh,
//    or a minor ninth) apart, unless the chord asks for both (Abmaj7: G, Ab).
#pragma once

#include <string>
#include <vector>

#include "score.h"

namespace song {

std::vector<std::string> find_clashes(const Score& score);

}  // namespace song
