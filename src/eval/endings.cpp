// Material endings decided before the positional terms: the dead draws and
// the lone king against a major piece.
#include "board/evaltables.h"
#include "eval/evalterms.h"

namespace {
const Bitboard kRookFiles = 0x8181818181818181ULL;  // files a and h

// K+P on a rook file against the king standing in front of the pawn.
bool rookPawnBlocked(const BitBoard& b) {
  if (b.whitePieceCount == 2 && b.blackPieceCount == 1 && (b.whitePawns & kRookFiles)) {
    const int pawn = BitBoard::lsb(b.whitePawns);
    return fileOf[b.blackKingSquare] == fileOf[pawn] && b.blackKingSquare > pawn;
  }
  if (b.whitePieceCount == 1 && b.blackPieceCount == 2 && (b.blackPawns & kRookFiles)) {
    const int pawn = BitBoard::lsb(b.blackPawns);
    return fileOf[b.whiteKingSquare] == fileOf[pawn] && b.whiteKingSquare < pawn;
  }
  return false;
}

// K+B against K+P where the bishop already guards a diagonal through the
// promotion square.
bool bishopStopsPawn(const BitBoard& b) {
  if (b.whiteBishops && b.blackPawns) {
    const int queening = fileOf[BitBoard::lsb(b.blackPawns)];
    if (b.whiteBishops & (b.diagonalMask[queening] | b.antiDiagonalMask[queening])) return true;
  }
  if (b.blackBishops && b.whitePawns) {
    const int queening = 56 + fileOf[BitBoard::lsb(b.whitePawns)];
    if (b.blackBishops & (b.diagonalMask[queening] | b.antiDiagonalMask[queening])) return true;
  }
  return false;
}
}  // namespace

bool mateImpossible(const BitBoard& b) {
  if (b.totalPieces == 2) return true;
  const Bitboard minors = b.whiteBishops | b.whiteKnights | b.blackBishops | b.blackKnights;
  return b.totalPieces == 3 && minors;
}

bool isDrawnMaterial(const BitBoard& b) {
  if (mateImpossible(b)) return true;
  const bool bothTwo = b.whitePieceCount == 2 && b.blackPieceCount == 2;
  const Bitboard winners =
      b.whiteRooks | b.whiteQueens | b.whitePawns | b.blackRooks | b.blackQueens | b.blackPawns;
  if (bothTwo && !winners) return true;
  if (b.whitePieceCount == 3 && b.blackPieceCount == 1 && BitBoard::popCount(b.whiteKnights) == 2)
    return true;
  if (b.blackPieceCount == 3 && b.whitePieceCount == 1 && BitBoard::popCount(b.blackKnights) == 2)
    return true;
  if (rookPawnBlocked(b)) return true;
  return bothTwo && bishopStopsPawn(b);
}

bool loneKingScore(const BitBoard& b, int& w) {
  if (b.blackPieceCount == 1 && (b.whiteRooks | b.whiteQueens)) {
    w = b.material - 2 * b.distance[b.whiteKingSquare][b.blackKingSquare] +
        kingEdgeTable[b.blackKingSquare] + 18;
    return true;
  }
  if (b.whitePieceCount == 1 && (b.blackRooks | b.blackQueens)) {
    w = b.material + 2 * b.distance[b.whiteKingSquare][b.blackKingSquare] -
        kingEdgeTable[b.whiteKingSquare] - 18;
    return true;
  }
  return false;
}
