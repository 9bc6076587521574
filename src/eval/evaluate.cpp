// Static evaluation: the frame that orders the terms and turns white's score
// into the side to move's.
#include "eval/evaluate.h"

#include "board/bitboard.h"
#include "eval/evalterms.h"

namespace {
// Material this far outside the window cannot be brought back by the
// positional terms, so they are not worth computing.
const int kLazyMargin = 200;
// With no more queens, rooks and minors than this the endgame tables apply.
const int kEndgamePieces = 4;

// Out of line: the lazy exit, taken at most nodes, then needs no registers
// saved for the terms.
[[gnu::noinline]] int positionalScore(const BitBoard& b, bool whiteToMove) {
  int w;
  if (loneKingScore(b, w)) return whiteToMove ? w : -w;

  const bool endgame = b.numPieces <= kEndgamePieces;
  w = b.material + pieceTerms(b, endgame);
  if (b.whitePawns | b.blackPawns) w += pawnTerm(b, endgame);
  if (!endgame) w += middlegameTerms(b);

  const int16_t score = static_cast<int16_t>(w);
  return whiteToMove ? score : -score;
}
}  // namespace

int BitBoard::Evaluate(short alpha, short beta) {
  if (totalPieces < 5 && isDrawnMaterial(*this)) return 0;

  const bool whiteToMove = sideToMove == WHITE;
  const int m = whiteToMove ? material : -material;
  if (m < alpha - kLazyMargin || m > beta + kLazyMargin) return m;
  return positionalScore(*this, whiteToMove);
}
