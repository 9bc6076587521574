// Self-checks of the incremental board state, used by debug builds and tests.
#include <cstring>

#include "board/bitboard.h"
#include "board/placement.h"
#include "board/squareops.h"
#include "board/keys.h"

namespace {

// The first king of the colour in scan order, 0 when it has none.
bool kingSquareAgrees(Bitboard king, int8_t square) { return BitBoard::lsb(king) == square; }

bool sameInts(const int* a, const int* b, int n) { return std::memcmp(a, b, n * sizeof(int)) == 0; }

// Every man's code on its square, and no other entry taken. Walks the men
// rather than the squares: the check runs around every move in debug builds.
bool mailboxAgrees(const BitBoard& b, const Bitboard (&kinds)[12], Bitboard occupied) {
  // Must keep the order of the kinds array that isConsistent builds, since the two are matched by
  // index.
  static const int8_t kCodes[12] = {WKING, BKING, WQUEEN, BQUEEN, WROOK, BROOK,
                                    WBISHOP, BBISHOP, WPAWN, BPAWN, WKNIGHT, BKNIGHT};
  for (int k = 0; k < 12; ++k)
    for (Bitboard set = kinds[k]; set; set &= set - 1)
      if (b.mailbox[lowSquare(set)] != kCodes[k]) return false;
  // The loop above has shown that the men's squares hold their codes, so an equal count proves
  // that no other entry is taken, index 0 and 65..255 included.
  int taken = 0;
  for (int8_t code : b.mailbox) taken += code != EMPTY;
  return taken == BitBoard::popCount(occupied);
}

}  // namespace

// Rebuilds each summary from the twelve piece bitboards and returns false at the first mismatch,
// so the later tests can rely on the earlier ones. Castling rights, the en-passant square, the
// side to move and the move counters cannot be derived from the bitboards and are not examined.
bool BitBoard::isConsistent() const {
  const Bitboard white = whiteKing | whiteQueens | whiteRooks | whiteBishops | whitePawns | whiteKnights;
  const Bitboard black = blackKing | blackQueens | blackRooks | blackBishops | blackPawns | blackKnights;
  const Bitboard kinds[12] = {whiteKing, blackKing, whiteQueens, blackQueens, whiteRooks, blackRooks,
                              whiteBishops, blackBishops, whitePawns, blackPawns, whiteKnights, blackKnights};
  int kindCount = 0;
  for (Bitboard k : kinds) kindCount += popCount(k);
  // The sum over the kinds equals the size of their union only when no square is in two bitboards.
  // A pawn and a knight sharing one square in a full set-up of 32 men would give 32 against 31.
  if (kindCount != popCount(white | black)) return false;
  if (white != whitePieces || black != blackPieces) return false;
  if (whitePieceCount != popCount(white) || blackPieceCount != popCount(black)) return false;
  if (totalPieces != whitePieceCount + blackPieceCount) return false;
  if (!kingSquareAgrees(whiteKing, whiteKingSquare) || !kingSquareAgrees(blackKing, blackKingSquare))
    return false;

  // Entry 0 stays 0 here and is compared too, so index 0 of the board's own file counts has to be
  // 0.
  int whiteFiles[9] = {0}, blackFiles[9] = {0};
  for (int f = 1; f <= 8; ++f) {
    whiteFiles[f] = popCount(whitePawns & fileMask[f]);
    blackFiles[f] = popCount(blackPawns & fileMask[f]);
  }
  if (!sameInts(whiteFiles, whitePawnsOnFile, 9) || !sameInts(blackFiles, blackPawnsOnFile, 9)) return false;

  if (!mailboxAgrees(*this, kinds, white | black)) return false;

  if (placementSum != placementFromBitboards(*this)) return false;

  int sum = 0, pieces = 0;
  uint32_t key = 0, pawnKey = 0;
  for (int s = 1; s <= 64; ++s) {
    const int p = squareops::pieceOn(*this, s);
    if (p == EMPTY) continue;
    sum += pieceValue[p];
    // numPieces counts queens, rooks, bishops and knights only, 14 in the initial position.
    if (!squareops::isPawn(p) && p != WKING && p != BKING) ++pieces;
    key ^= (uint32_t)keyTable.keys[s][p];
    if (squareops::isPawn(p)) pawnKey ^= (uint32_t)keyTable.keys[s][p];
  }
  // The sum is narrowed as countMaterial narrows it, because material is a 16-bit field.
  return (int16_t)sum == material && numPieces == pieces && key == hashKey && pawnKey == pawnHashKey;
}

// Stricter than comparing placement: plyCount, fiftyCounter and both keys count as well, so the
// same diagram reached by another route can differ. A member added to the position state needs its
// own comparison here, or a difference in it goes unnoticed.
bool BitBoard::samePosition(const BitBoard& o) const {
  return whiteKing == o.whiteKing && blackKing == o.blackKing && whiteQueens == o.whiteQueens &&
         blackQueens == o.blackQueens && whiteRooks == o.whiteRooks && blackRooks == o.blackRooks &&
         whiteBishops == o.whiteBishops && blackBishops == o.blackBishops && whitePawns == o.whitePawns &&
         blackPawns == o.blackPawns && whiteKnights == o.whiteKnights && blackKnights == o.blackKnights &&
         whitePieces == o.whitePieces && blackPieces == o.blackPieces &&
         std::memcmp(mailbox, o.mailbox, sizeof mailbox) == 0 && placementSum == o.placementSum &&
         sameInts(whitePawnsOnFile, o.whitePawnsOnFile, 9) && sameInts(blackPawnsOnFile, o.blackPawnsOnFile, 9) &&
         plyCount == o.plyCount && whitePieceCount == o.whitePieceCount &&
         blackPieceCount == o.blackPieceCount && totalPieces == o.totalPieces && hashKey == o.hashKey &&
         pawnHashKey == o.pawnHashKey && fiftyCounter == o.fiftyCounter && numPieces == o.numPieces &&
         material == o.material && enPassantSquare == o.enPassantSquare &&
         whiteShortCastle == o.whiteShortCastle && blackShortCastle == o.blackShortCastle &&
         whiteLongCastle == o.whiteLongCastle && blackLongCastle == o.blackLongCastle &&
         sideToMove == o.sideToMove && whiteKingSquare == o.whiteKingSquare &&
         blackKingSquare == o.blackKingSquare;
}
