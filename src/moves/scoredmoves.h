// A node's generated moves as packed records (Move::packed) beside their
// ordering scores, in the order they were pushed: the move a list would hold
// at its head is the last one. The search keeps one per ply and makes a full
// Move only of the move it picks.
#ifndef QUORVATH_SCOREDMOVES_H
#define QUORVATH_SCOREDMOVES_H

#include <climits>
#include <cstdint>

struct ScoredMoves {
  // Room for every move of any set-up position, as for the flat sinks.
  static constexpr int kCapacity = 1024;
  // Below every score: the slots past the end up to a whole group of four,
  // which the pick compares four at a time.
  static constexpr int32_t kTaken = INT32_MIN;

  alignas(16) int32_t scores[kCapacity + 4];
  uint64_t moves[kCapacity];
  int count = 0;
  // The slot a best-first pick takes first (the highest score, the latest
  // pushed on ties), -1 when the list is empty.
  int best = -1;
};

#endif
