// The per-node bookkeeping alfabeta and quiesence share: the child's
// entries asked for early, the node count, and the children that fail high
// on material, which are counted without being played.
#ifndef QUORVATH_NODESTEPS_H
#define QUORVATH_NODESTEPS_H

#include <cassert>
#include <cstdint>

#include "board/bitboard.h"
#include "board/hash.h"
#include "board/move.h"
#include "eval/evaluate.h"
#include "moves/rules.h"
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
  const PieceSquare(*keys)[128] = keyTable.codeSquares;
  const unsigned piece = static_cast<uint8_t>(board->mailbox[from]) & 15;
  const unsigned victim = static_cast<uint8_t>(board->mailbox[to]) & 15;
  uint32_t key = board->hashKey ^ keys[piece][from].key ^ keys[piece][to].key;
  if (victim != EMPTY) key ^= keys[victim][to].key;
  const uint32_t i = key & static_cast<uint32_t>(h->mask);
  __builtin_prefetch(&h->table[i]);
  __builtin_prefetch(&h->stale[i]);
}

// 64 bits: a long analysis passes 2^31 nodes within minutes.
inline void countNode(int64_t& nodes) { ++nodes; }

// Whether a quiescence node would stand pat on material alone and fail
// high, from the figures the move leading to it leaves: its side's material
// (white's view) and its men. It would then return its beta, which is the
// parent's alpha again, so searching that move changes nothing but the node
// count. Fewer than five men need the drawn-material test on the board.
inline bool childFailsHighOnFigures(int16_t material, int men, bool childWhite, int16_t alpha, int16_t beta) {
  if (men < 5) return false;
  const int16_t childAlpha = static_cast<int16_t>(-beta), childBeta = static_cast<int16_t>(-alpha);
  int stand;
  if (!lazyMaterialScore(material, childWhite, childAlpha, childBeta, stand)) return false;
  return static_cast<int16_t>(stand) >= childAlpha && static_cast<int16_t>(stand) >= childBeta;
}

// The same for the child of a move generated on this board, from the board
// before the move: the direct make plays it (its piece on its origin) unless
// it promotes or takes en passant, which are left out.
inline bool childFailsHighOnMaterial(const BitBoard* b, const Move* move, int16_t alpha, int16_t beta) {
  if ((move->promotion != 0) | (move->enPassantVictim != 0)) return false;
  assert(move->from != move->to && move->piece != EMPTY && b->mailbox[static_cast<uint8_t>(move->from)] == move->piece);
  const int victim = b->mailbox[static_cast<uint8_t>(move->to)];
  const int16_t material = static_cast<int16_t>(b->material - b->pieceValue[victim]);
  return childFailsHighOnFigures(material, b->totalPieces - (victim != EMPTY), b->sideToMove != WHITE, alpha, beta);
}

// The rank before the last of the side to move's pawns, from which its
// pawns promote, capturing or not.
inline Bitboard promotingPawns(const BitBoard* b) {
  return b->sideToMove == WHITE ? b->whitePawns & 0x00FF000000000000ULL : b->blackPawns & 0xFF00ULL;
}

// Whether every quiet move's child fails high on material: no quiet move
// changes material or men unless a pawn promotes.
inline bool quietChildrenFailHigh(const BitBoard* b, int16_t alpha, int16_t beta) {
  return !promotingPawns(b) && childFailsHighOnFigures(b->material, b->totalPieces, b->sideToMove != WHITE, alpha, beta);
}

#ifdef QUORVATH_CHECK_BOARD
// Plays a move: false when it leaves the mover's king attacked, and
// otherwise asserts that its child stands pat on material and fails high.
inline bool playedChildFailsHigh(BitBoard* b, Move* move, int16_t alpha, int16_t beta) {
  const uint8_t mover = b->sideToMove;
  const int16_t childAlpha = static_cast<int16_t>(-beta), childBeta = static_cast<int16_t>(-alpha);
  b->MakeMove(move);
  const bool legal = !kingAttacked(b, mover);
  int stand;
  assert(!legal || (materialScore(*b, childAlpha, childBeta, stand) && static_cast<int16_t>(stand) >= childAlpha &&
                    static_cast<int16_t>(stand) >= childBeta));
  b->UnmakeMove(move);
  return legal;
}

// The same for a list of moves, which is deleted: the legal ones counted.
inline int playedFailHighs(BitBoard* b, MoveList* list, int16_t alpha, int16_t beta) {
  int legal = 0;
  for (MoveNode* n = list->head; n; n = n->next) legal += playedChildFailsHigh(b, n->move, alpha, beta);
  delete list;
  return legal;
}
#endif

// The legal quiet moves of a node whose quiet children all fail high on
// material (quietChildrenFailHigh). Debug builds play them.
inline int countQuietFailHighs(BitBoard* b, int16_t alpha, int16_t beta) {
  const int legal = countLegalNonCaptures(b);
#ifdef QUORVATH_CHECK_BOARD
  assert(playedFailHighs(b, genNonCaps(b, nullptr, 0), alpha, beta) == legal);
#else
  (void)alpha, (void)beta;
#endif
  return legal;
}

// A move of the node that is legal without a test (`tested` false) and
// whose child fails high on material is not played. Debug builds play it.
inline bool failsHighUnplayed(BitBoard* b, bool tested, Move* move, int16_t alpha, int16_t beta) {
  if (tested || !childFailsHighOnMaterial(b, move, alpha, beta)) return false;
#ifdef QUORVATH_CHECK_BOARD
  const bool legal = playedChildFailsHigh(b, move, alpha, beta);
  assert(legal);
#endif
  return true;
}

#endif
