// Square-level primitives shared by the board's public setSquare/getSquare and
// by MakeMove/UnmakeMove, which need them inlined on the hottest path.
#ifndef QUORVATH_SQUAREOPS_H
#define QUORVATH_SQUAREOPS_H

#include "board/bitboard.h"
#include "board/placement.h"

namespace squareops {

inline bool isPawn(int p) { return p == WPAWN || p == BPAWN; }

// Pawns count as white only with code 6; any other code is taken as black.
inline int* pawnsOnFile(BitBoard& b, int pawn) {
  return pawn == WPAWN ? b.whitePawnsOnFile : b.blackPawnsOnFile;
}

// The bitboard of a piece code, null for 0, 7 and anything outside 1..13.
inline Bitboard* pieceBoard(BitBoard& b, int p) {
  switch (p) {
    case WKING: return &b.whiteKing;
    case WQUEEN: return &b.whiteQueens;
    case WROOK: return &b.whiteRooks;
    case WKNIGHT: return &b.whiteKnights;
    case WBISHOP: return &b.whiteBishops;
    case WPAWN: return &b.whitePawns;
    case BKING: return &b.blackKing;
    case BQUEEN: return &b.blackQueens;
    case BROOK: return &b.blackRooks;
    case BKNIGHT: return &b.blackKnights;
    case BBISHOP: return &b.blackBishops;
    case BPAWN: return &b.blackPawns;
    default: return nullptr;
  }
}

// The piece on a square of a consistent board.
inline int8_t pieceOn(const BitBoard& b, int s) { return b.mailbox[static_cast<uint8_t>(s)]; }

inline void emptySquare(BitBoard& b, int s) {
  const Bitboard keep = b.clearMask[s];
  b.placementSum -= placementOf(b.mailbox[s], s);
  b.mailbox[s] = EMPTY;
  if (BitBoard::bitAt(b.whitePieces, s)) {
    b.whitePieces &= keep;
    b.whiteKing &= keep;
    b.whiteQueens &= keep;
    b.whiteRooks &= keep;
    b.whiteKnights &= keep;
    b.whiteBishops &= keep;
    b.whitePawns &= keep;
    --b.totalPieces;
    --b.whitePieceCount;
  }
  if (BitBoard::bitAt(b.blackPieces, s)) {
    b.blackPieces &= keep;
    b.blackKing &= keep;
    b.blackQueens &= keep;
    b.blackRooks &= keep;
    b.blackKnights &= keep;
    b.blackBishops &= keep;
    b.blackPawns &= keep;
    --b.totalPieces;
    --b.blackPieceCount;
  }
}

// Unknown codes leave the square as it was.
inline void putPiece(BitBoard& b, int s, int p) {
  if (p == EMPTY) {
    emptySquare(b, s);
    return;
  }
  Bitboard* pieces = pieceBoard(b, p);
  if (!pieces) return;
  emptySquare(b, s);
  ++b.totalPieces;
  BitBoard::setBit(*pieces, s);
  b.mailbox[s] = static_cast<int8_t>(p);
  b.placementSum += placementOf(p, s);
  if (p < BKING) {
    ++b.whitePieceCount;
    BitBoard::setBit(b.whitePieces, s);
    if (p == WKING) b.whiteKingSquare = (int8_t)s;
  } else {
    ++b.blackPieceCount;
    BitBoard::setBit(b.blackPieces, s);
    if (p == BKING) b.blackKingSquare = (int8_t)s;
  }
}

}  // namespace squareops

#endif
