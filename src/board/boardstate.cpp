// Setting up positions square by square, recomputing summaries and keys from
// scratch, and finding pieces for move input.
#include <cstring>

#include "board/bitboard.h"
#include "board/notation.h"
#include "board/placement.h"
#include "board/squareops.h"
#include "board/keys.h"

// Puts a board into a known state and rebuilds what is derived from its pieces. This method writes
// the initial position directly, bitboards, mailbox and summaries together, but leaves the keys
// and plyCount as they were, so HashCode must follow before the keys are used. For any other
// position, ClearBoard empties the board, setSquare places pieces, and countMaterial and HashCode
// then recompute the summaries and keys. The two drop methods check the en-passant square and
// castling rights against the finished placement, so they belong after it.
void BitBoard::initBoard() {
  whiteKing = 0x10ULL;
  whiteQueens = 0x08ULL;
  whiteRooks = 0x81ULL;
  whiteBishops = 0x24ULL;
  whiteKnights = 0x42ULL;
  whitePawns = 0xFF00ULL;
  blackKing = 0x1000000000000000ULL;
  blackQueens = 0x0800000000000000ULL;
  blackRooks = 0x8100000000000000ULL;
  blackBishops = 0x2400000000000000ULL;
  blackKnights = 0x4200000000000000ULL;
  blackPawns = 0x00FF000000000000ULL;
  whitePieces = 0xFFFFULL;
  blackPieces = 0xFFFF000000000000ULL;
  static const int8_t kBackRank[8] = {WROOK, WKNIGHT, WBISHOP, WQUEEN, WKING, WBISHOP, WKNIGHT, WROOK};
  std::memset(mailbox, EMPTY, sizeof mailbox);
  for (int f = 0; f < 8; ++f) {
    mailbox[A1 + f] = kBackRank[f];
    mailbox[A2 + f] = WPAWN;
    mailbox[A7 + f] = BPAWN;
    mailbox[A8 + f] = pieceOfSide(kBackRank[f], BLACK);
  }
  placementSum = placementFromBitboards(*this);
  whiteKingSquare = E1;
  blackKingSquare = E8;
  sideToMove = WHITE;
  whiteShortCastle = blackShortCastle = whiteLongCastle = blackLongCastle = 1;
  enPassantSquare = 0;
  fiftyCounter = 0;
  material = 0;
  whitePawnsOnFile[0] = blackPawnsOnFile[0] = 0;
  for (int f = 1; f <= 8; ++f) whitePawnsOnFile[f] = blackPawnsOnFile[f] = 1;
  numPieces = 14;
  totalPieces = 32;
  whitePieceCount = blackPieceCount = 16;
}

// Clears the pieces and only some of the summaries. Side to move, castling rights, en-passant
// square, king squares, pawn counts by file and both keys keep their old values, so a set-up has
// to set or recompute them.
void BitBoard::ClearBoard() {
  whitePieces = blackPieces = 0;
  whiteKing = blackKing = whiteQueens = blackQueens = whiteRooks = blackRooks = 0;
  whiteBishops = blackBishops = whitePawns = blackPawns = whiteKnights = blackKnights = 0;
  std::memset(mailbox, EMPTY, sizeof mailbox);
  placementSum = 0;
  material = 0;
  numPieces = 0;
}

int8_t BitBoard::getSquare(int8_t s) const {
  // Square 0 passes this test; only negative values and those above 64 are turned away here.
  if (s < 0 || s > 64) return EMPTY;
  return squareops::pieceOn(*this, s);
}

void BitBoard::setSquare(int8_t s, int8_t p) {
  if (s < 1 || s > 64) return;
  squareops::putPiece(*this, s, p);
}

// XORs one key per occupied square, so the order of squares does not matter. Side to move,
// castling rights and en-passant square are not part of the key, which is why a transposition
// table match compares them separately.
void BitBoard::HashCode() {
  hashKey = pawnHashKey = 0;
  for (int s = 1; s <= 64; ++s) {
    const int p = squareops::pieceOn(*this, s);
    if (p == EMPTY) continue;
    hashKey ^= (uint32_t)keyTable.keys[s][p];
    if (squareops::isPawn(p)) pawnHashKey ^= (uint32_t)keyTable.keys[s][p];
  }
}

// XOR removes the piece from one square and adds it on the other, so the same call with the same
// arguments undoes itself. pawnHashKey is not touched.
void BitBoard::UpdateHashCode(int8_t a, int8_t b, int8_t p) {
  hashKey ^= (uint32_t)(keyTable.keys[a][p] ^ keyTable.keys[b][p]);
}

// Rebuilds the summaries from the bitboards alone, whatever their old values. Kings add nothing to
// material: a white rook against a black knight, all else equal, gives 500 - 300 = 200.
int BitBoard::countMaterial() {
  const int sum = kPieceValues[WPAWN] * (popCount(whitePawns) - popCount(blackPawns)) +
                  kPieceValues[WROOK] * (popCount(whiteRooks) - popCount(blackRooks)) +
                  kPieceValues[WKNIGHT] * (popCount(whiteKnights) - popCount(blackKnights)) +
                  kPieceValues[WBISHOP] * (popCount(whiteBishops) - popCount(blackBishops)) +
                  kPieceValues[WQUEEN] * (popCount(whiteQueens) - popCount(blackQueens));
  material = (int16_t)sum;
  totalPieces = popCount(whitePieces | blackPieces);
  whitePieceCount = popCount(whitePieces);
  blackPieceCount = popCount(blackPieces);
  // Kings and pawns are left out, which makes 14 in the initial position: seven for each side.
  numPieces = popCount(whiteQueens | whiteRooks | whiteBishops | whiteKnights | blackQueens | blackRooks |
                       blackBishops | blackKnights);
  placementSum = placementFromBitboards(*this);
  // lsb gives 0 for an empty set, so a side without a king gets "no square".
  whiteKingSquare = (int8_t)lsb(whiteKing);
  blackKingSquare = (int8_t)lsb(blackKing);
  for (int f = 1; f <= 8; ++f) {
    whitePawnsOnFile[f] = popCount(whitePawns & fileMask[f]);
    blackPawnsOnFile[f] = popCount(blackPawns & fileMask[f]);
  }
  return sum;
}

// Reads sideToMove, which must be set first. The stored square is the one the pawn stands on, not
// the one it passed over: with White to move, e5 (37) needs a black pawn there and e6 (45) and e7
// (53) empty.
void BitBoard::dropImpossibleEnPassant() {
  const int s = enPassantSquare;
  // White to move: black has just moved a pawn from rank 7 to rank 5.
  const bool blackJustMoved = sideToMove == WHITE;
  const int pawn = blackJustMoved ? BPAWN : WPAWN;
  const int fourthRank = blackJustMoved ? 5 : 4;
  const int back = blackJustMoved ? 8 : -8;
  // The range test guards the rankOf lookup, and the rank test keeps the squares behind the pawn
  // on the board: s + 2 * back is at most 40 + 16 = 56 or at least 25 - 16 = 9.
  const bool agrees = s >= 1 && s <= 64 && rankOf[s] == fourthRank && squareops::pieceOn(*this, s) == pawn &&
                      squareops::pieceOn(*this, s + back) == EMPTY && squareops::pieceOn(*this, s + 2 * back) == EMPTY;
  if (!agrees) enPassantSquare = 0;
}

// Rights are only taken away here, never granted. A displaced king costs its side both rights, a
// missing rook just the one on its wing.
void BitBoard::dropImpossibleCastling() {
  const auto home = [this](int s, int piece) { return squareops::pieceOn(*this, s) == piece; };
  if (!home(E1, WKING)) whiteShortCastle = whiteLongCastle = 0;
  if (!home(E8, BKING)) blackShortCastle = blackLongCastle = 0;
  if (!home(H1, WROOK)) whiteShortCastle = 0;
  if (!home(A1, WROOK)) whiteLongCastle = 0;
  if (!home(H8, BROOK)) blackShortCastle = 0;
  if (!home(A8, BROOK)) blackLongCastle = 0;
}

// Returns the lowest matching square from start upwards, or -1. Calling again with the result plus
// 1 finds the next such piece.
int BitBoard::findPiece(int start, int8_t p) const {
  if (start < 1 || start > 64) return -1;
  for (int s = start; s <= 64; ++s)
    if (squareops::pieceOn(*this, s) == p) return s;
  return -1;
}

int BitBoard::findPieceRow(char rankDigit, int8_t p) const {
  const int rank = rankFromDigit(rankDigit);
  // A rank of 0 means the character named none, and gives the same -1 as a piece that is not
  // found.
  if (!rank) return -1;
  const int first = squareAt(1, rank);
  for (int s = first; s < first + 8; ++s)
    if (squareops::pieceOn(*this, s) == p) return s;
  return -1;
}

int BitBoard::findPieceFile(char fileLetter, int8_t p) const {
  const int file = fileFromLetter(fileLetter);
  if (!file) return -1;
  // Adding 8 climbs one rank on the same file, so file 5 visits 5, 13 and so on up to 61, and
  // White's side of the board is searched first.
  for (int s = file; s <= 64; s += 8)
    if (squareops::pieceOn(*this, s) == p) return s;
  return -1;
}
