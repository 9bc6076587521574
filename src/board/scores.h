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

// Mate scores count plies from the root. The transposition table keeps them
// counted from the node that stores them, so that they hold wherever the
// position comes back: these two convert at ply.
constexpr bool isMateScore(int score) { return score >= kMateBound || score <= -kMateBound; }
constexpr int16_t mateToTable(int score, int ply) {
  return static_cast<int16_t>(score >= kMateBound ? score + ply - 1 : score <= -kMateBound ? score - ply + 1 : score);
}
constexpr int16_t mateFromTable(int score, int ply) {
  return static_cast<int16_t>(score >= kMateBound ? score - ply + 1 : score <= -kMateBound ? score + ply - 1 : score);
}

#endif
