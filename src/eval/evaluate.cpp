// Static evaluation: the frame that orders the terms and turns white's score
// into the side to move's.
#include "eval/evaluate.h"

#include <climits>

#include "board/bitboard.h"
#include "board/scores.h"
#include "eval/evalterms.h"

namespace {
// With no more queens, rooks and minors than this the endgame tables apply.
const int kEndgamePieces = 4;

// The terms with the pawn term and the kings' masks given. The file terms come last and only when
// the rest and the most they can cost the mover leave the score below beta.
inline int scoreWith(const BitBoard& b, int beta, int pawns, const KingSquare& white, const KingSquare& black) {
  const bool whiteToMove = b.sideToMove == WHITE;
  const bool endgame = b.numPieces <= kEndgamePieces;
  int w = b.material + pieceTerms(b, endgame, white, black) + pawns;
  if (!endgame) {
    w += middlegameTerms(b);
    const FileMasks files = fileMasks(b, white, black);
    if ((whiteToMove ? w : -w) - fileHarm(files, whiteToMove) >= beta) {
#ifdef QUORVATH_CHECK_BOARD
      const int16_t full = static_cast<int16_t>(w + fileTerms(b, files));
      assert((whiteToMove ? full : -full) >= beta);
#endif
      return beta;
    }
    w += fileTerms(b, files);
  }
  const int16_t score = static_cast<int16_t>(w);
  return whiteToMove ? score : -score;
}

// A pawn structure missing from the table, no table to use, or a king that
// is not alone: rare, and kept out of the common path, which then calls
// nothing and saves no registers.
[[gnu::noinline]] int uncommonScore(const BitBoard& b, int beta) {
  const int pawns = (b.whitePawns | b.blackPawns) ? pawnTerm(b, b.numPieces <= kEndgamePieces) : 0;
  return scoreWith(b, beta, pawns, kingsAt(b.whiteKing, b.whiteKingSquare), kingsAt(b.blackKing, b.blackKingSquare));
}

inline bool aloneOrNone(Bitboard kings) { return !(kings & (kings - 1)); }
}  // namespace

bool materialScore(const BitBoard& b, short alpha, short beta, int& score) {
  if (b.totalPieces < 5 && isDrawnMaterial(b)) {
    score = 0;
    return true;
  }
  return lazyMaterialScore(b.material, b.sideToMove == WHITE, alpha, beta, score);
}

// No score reaches this beta.
int positionalEvaluate(const BitBoard& b) { return standPatScore(b, INT_MAX); }

// Flattened, and free to be inlined into the quiescence's out-of-line stand
// pat, whose registers it then shares.
[[gnu::flatten]] int standPatScore(const BitBoard& b, int beta) {
  int w;
  if (loneKingScore(b, w)) return b.sideToMove == WHITE ? w : -w;
  if (!aloneOrNone(b.whiteKing) || !aloneOrNone(b.blackKing)) return uncommonScore(b, beta);
  int pawns = 0;
  if (b.whitePawns | b.blackPawns) {
    if (!storedPawnTerm(b, pawns)) return uncommonScore(b, beta);
  }
  return scoreWith(b, beta, pawns, kingOn(b.whiteKingSquare), kingOn(b.blackKingSquare));
}

int evaluate(const BitBoard& b, short alpha, short beta) {
  int score;
  if (materialScore(b, alpha, beta, score)) return score;
  return positionalEvaluate(b);
}

void printBoard(const BitBoard& b) { b.printASCII(evaluate(b, -kInfinity, kInfinity)); }
