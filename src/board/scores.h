// The landmarks of the score scale, in centipawns from the side to move's view.
#ifndef QUORVATH_SCORES_H
#define QUORVATH_SCORES_H

#include <cstdint>

// Being mated at the root; mated n plies from the root scores n - kMateScore.
constexpr int16_t kMateScore = 30000;
// Beyond this a score is a mate, not an evaluation.
constexpr int16_t kMateBound = 20000;
// No score lies beyond a mate at the root: the widest window.
constexpr int16_t kInfinity = kMateScore;

#endif
