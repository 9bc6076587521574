// The per-node bookkeeping alfabeta and quiesence share: the child's
// entries asked for early and the node count.
#ifndef QUORVATH_NODESTEPS_H
#define QUORVATH_NODESTEPS_H

#include <cstdint>

#include "board/bitboard.h"
#include "search/hash.h"

// The child node's first loads are its transposition entry with the
// staleness byte and, in the evaluation, its pawn entry: ask for them as soon
// as the move is made, so that they arrive while the legality test runs.
inline void prefetchEntries(const BitBoard* board) {
  const Hash* h = theHash;
  const uint32_t i = board->hashKey & static_cast<uint32_t>(h->mask);
  __builtin_prefetch(&h->table[i]);
  __builtin_prefetch(&h->stale[i]);
  __builtin_prefetch(&h->pawnTable[board->pawnHashKey & static_cast<uint32_t>(h->mask)]);
}

// The counter may pass 2^31 in a long analysis: wrap it instead of
// overflowing a signed value.
inline void countNode(int32_t& nodes) { nodes = static_cast<int32_t>(static_cast<uint32_t>(nodes) + 1u); }

#endif
