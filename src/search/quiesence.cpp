// Capture-only search at the horizon, with stand pat.
#include "eval/evaluate.h"
#include "search/legality.h"
#include "search/movepick.h"
#include "search/nodesteps.h"
#include "search/search.h"

// Most nodes are scored by material alone. Their path then ends in a jump
// with no call before it, so the node saves no registers; the evaluation
// with the positional terms goes out of line.
int16_t Searcher::quiesence(int16_t alpha, int16_t beta) {
  // Captures found here must not inherit the hash move of some earlier node.
  ordering.hashMoveFrom = ordering.hashMoveTo = 0;
  int stand;
  if (!materialScore(*board, alpha, beta, stand)) return quiesenceWithTerms(alpha, beta);
  return fromStandPat(alpha, beta, static_cast<int16_t>(stand));
}

int16_t Searcher::quiesenceWithTerms(int16_t alpha, int16_t beta) {
  return fromStandPat(alpha, beta, static_cast<int16_t>(standPatScore(*board, beta)));
}

inline int16_t Searcher::fromStandPat(int16_t alpha, int16_t beta, int16_t stand) {
  if (stand >= alpha) {
    alpha = stand;
    if (stand >= beta) return beta;
  }
  // Beyond the last ply there are no killer or PV slots to generate into.
  if (ply >= kMaxPly) return stand;
  return searchCaptures(alpha, beta, stand);
}

// Apart from the stand pat, so that a node that stands pat does not pay for
// the registers the capture loop needs.
int16_t Searcher::searchCaptures(int16_t alpha, int16_t beta, int16_t stand) {
  ScoredMoves& moves = plyMoves[ply];
  genCapsInto(board, &ordering, ply, moves);
  if (moves.count == 0) return stand;
  const uint8_t mover = board->sideToMove;
  const KingWatch watch(board, mover);
  ArrayPicker picker(moves);
  picker.start();
  while (Move* move = picker.next()) {
    const bool tested = watch.needsTest(move);
    if (failsHighUnplayed(board, tested, move, alpha, beta)) {
      countNode(nodes);
      if (boundaryAbort()) return 0;
      continue;
    }
    board->MakeMove(move);
    prefetchEntries(board, false);
    if (watch.leftKingAttacked(board, mover, move, tested)) {
      board->UnmakeMove(move);
      continue;
    }
    ++ply;
    const int16_t value = static_cast<int16_t>(-quiesence(static_cast<int16_t>(-beta), static_cast<int16_t>(-alpha)));
    countNode(nodes);
    --ply;
    board->UnmakeMove(move);
    if (boundaryAbort()) return 0;
    if (value > alpha) {
      alpha = value;
      updatePV(move);
      if (value >= beta) return beta;
    }
  }
  return alpha;
}
