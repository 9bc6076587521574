// The per-node bookkeeping alfabeta and quiesence share: the child's
// entries asked for early and the node count.
#ifndef QUORVATH_NODESTEPS_H
#define QUORVATH_NODESTEPS_H

#include <cstdint>

#include <cassert>

#include "board/bitboard.h"
#include "board/hash.h"
#include "board/move.h"
#include "eval/evaluate.h"
#include "search/legality.h"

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

// Whether the quiescence node a move leads to would stand pat on material
// alone and fail high, worked out from the board before the move: the child
// would return its beta, which is the node's alpha again, so searching the
// move changes nothing but the node count. Only for a move the direct make
// plays (its piece on its origin, no promotion, no en passant) that leaves
// five men or more, since fewer need the drawn-material test on the board.
inline bool childFailsHighOnMaterial(const BitBoard* b, const Move* move, int16_t alpha, int16_t beta) {
  const unsigned from = static_cast<uint8_t>(move->from), to = static_cast<uint8_t>(move->to);
  if ((move->promotion != 0) | (move->enPassantVictim != 0) | (from == to) | (move->piece == EMPTY) |
      (b->mailbox[from] != move->piece))
    return false;
  const int victim = b->mailbox[to];
  if (b->totalPieces - (victim != EMPTY) < 5) return false;
  const int16_t material = static_cast<int16_t>(b->material - b->pieceValue[victim]);
  const int16_t childAlpha = static_cast<int16_t>(-beta), childBeta = static_cast<int16_t>(-alpha);
  int stand;
  if (!lazyMaterialScore(material, b->sideToMove != WHITE, childAlpha, childBeta, stand)) return false;
  return static_cast<int16_t>(stand) >= childAlpha && static_cast<int16_t>(stand) >= childBeta;
}

// A move of the node that is legal without a test and whose child fails
// high on material is not played. Debug builds play it to see that the child
// is what the figures said.
inline bool failsHighUnplayed(BitBoard* b, const KingWatch& watch, Move* move, int16_t alpha, int16_t beta) {
  if (watch.needsTest(move) || !childFailsHighOnMaterial(b, move, alpha, beta)) return false;
#ifdef QUORVATH_CHECK_BOARD
  const uint8_t mover = b->sideToMove;
  b->MakeMove(move);
  int stand;
  assert(!kingAttacked(b, mover));
  assert(b->materialScore(static_cast<int16_t>(-beta), static_cast<int16_t>(-alpha), stand));
  assert(static_cast<int16_t>(stand) >= static_cast<int16_t>(-alpha) && stand >= -beta);
  b->UnmakeMove(move);
#endif
  return true;
}

#endif
