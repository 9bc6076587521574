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
}  // namespace

int BitBoard::Evaluate(short alpha, short beta) {
  if (totalPieces < 5 && isDrawnMaterial(*this)) return 0;

  const bool whiteToMove = sideToMove == WHITE;
  const int m = whiteToMove ? material : -material;
  if (m < alpha - kLazyMargin || m > beta + kLazyMargin) return m;

  int w;
  if (loneKingScore(*this, w)) return whiteToMove ? w : -w;

  const bool endgame = numPieces <= kEndgamePieces;
  w = material + pieceTerms(*this, endgame);
  if (whitePawns | blackPawns) w += pawnTerm(*this, endgame);
  if (!endgame) w += middlegameTerms(*this);

  const int16_t score = static_cast<int16_t>(w);
  return whiteToMove ? score : -score;
}
