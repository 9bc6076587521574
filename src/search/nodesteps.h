// The per-node bookkeeping alfabeta and quiesence share: the child's
// entries asked for early and the node count.
#ifndef QUORVATH_NODESTEPS_H
#define QUORVATH_NODESTEPS_H

#include <cstdint>

#include "board/bitboard.h"
#include "search/hash.h"

// The child node's first loads, asked for as soon as the move is made so
// that they arrive while the legality test runs: an alfabeta child reads its
// transposition entry and staleness byte, a quiescence child (which never
// probes the table) its pawn entry in the evaluation.
inline void prefetchEntries(const BitBoard* board, bool childProbes) {
  const Hash* h = theHash;
  if (childProbes) {
    const uint32_t i = board->hashKey & static_cast<uint32_t>(h->mask);
    __builtin_prefetch(&h->table[i]);
    __builtin_prefetch(&h->stale[i]);
  } else {
    __builtin_prefetch(&h->pawnTable[board->pawnHashKey & static_cast<uint32_t>(h->mask)]);
  }
}

// The counter may pass 2^31 in a long analysis: wrap it instead of
// overflowing a signed value.
inline void countNode(int32_t& nodes) { nodes = static_cast<int32_t>(static_cast<uint32_t>(nodes) + 1u); }

#endif
