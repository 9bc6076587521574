// The per-node bookkeeping alfabeta and quiesence share: the child's
// entries asked for early and the node count.
#ifndef QUORVATH_NODESTEPS_H
#define QUORVATH_NODESTEPS_H

#include <cstdint>

#include "board/bitboard.h"
#include "board/hash.h"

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

// The transposition entry of the position after a move from one square to
// another, asked for as soon as the move is known to come first (the hash
// move), long before it is made. The key is worked out as a plain move
// changes it; any other move only asks for a line it may not read.
inline void prefetchEntryAfter(const BitBoard* board, int from, int to) {
  const Hash* h = theHash;
  const PieceSquare(*keys)[16] = keyTable.pieceSquares;
  const unsigned piece = static_cast<uint8_t>(board->mailbox[from]) & 15;
  const unsigned victim = static_cast<uint8_t>(board->mailbox[to]) & 15;
  uint32_t key = board->hashKey ^ keys[from][piece].key ^ keys[to][piece].key;
  if (victim != EMPTY) key ^= keys[to][victim].key;
  const uint32_t i = key & static_cast<uint32_t>(h->mask);
  __builtin_prefetch(&h->table[i]);
  __builtin_prefetch(&h->stale[i]);
}

// 64 bits: a long analysis passes 2^31 nodes within minutes.
inline void countNode(int64_t& nodes) { ++nodes; }

#endif
