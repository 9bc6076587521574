// Static evaluation: the frame that orders the terms and turns white's score
// into the side to move's.
#include "eval/evaluate.h"

#include "board/bitboard.h"
#include "eval/evalterms.h"

namespace {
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

bool BitBoard::materialScore(short alpha, short beta, int& score) const {
  if (totalPieces < 5 && isDrawnMaterial(*this)) {
    score = 0;
    return true;
  }
  return lazyMaterialScore(material, sideToMove == WHITE, alpha, beta, score);
}

int BitBoard::positionalEvaluate() const { return positionalScore(*this, sideToMove == WHITE); }

int BitBoard::Evaluate(short alpha, short beta) {
  int score;
  if (materialScore(alpha, beta, score)) return score;
  return positionalEvaluate();
}
