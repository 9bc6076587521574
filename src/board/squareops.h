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

// One side's sets and count, for the steps written once for both sides.
struct SideMembers {
  Bitboard BitBoard::*pieces;
  Bitboard BitBoard::*kinds[6];
  int BitBoard::*count;
};
inline constexpr SideMembers kSideMembers[2] = {
    {&BitBoard::whitePieces,
     {&BitBoard::whiteKing, &BitBoard::whiteQueens, &BitBoard::whiteRooks, &BitBoard::whiteKnights,
      &BitBoard::whiteBishops, &BitBoard::whitePawns},
     &BitBoard::whitePieceCount},
    {&BitBoard::blackPieces,
     {&BitBoard::blackKing, &BitBoard::blackQueens, &BitBoard::blackRooks, &BitBoard::blackKnights,
      &BitBoard::blackBishops, &BitBoard::blackPawns},
     &BitBoard::blackPieceCount}};

// s leaves every set of the side: which kind stood there is not looked up.
inline void leaveSide(BitBoard& b, const SideMembers& side, int s, Bitboard keep) {
  if (!BitBoard::bitAt(b.*side.pieces, s)) return;
  b.*side.pieces &= keep;
  for (Bitboard BitBoard::*kind : side.kinds) b.*kind &= keep;
  --b.totalPieces;
  --(b.*side.count);
}

inline void emptySquare(BitBoard& b, int s) {
  const Bitboard keep = b.clearMask[s];
  b.placementSum -= placementOf(b.mailbox[s], s);
  b.mailbox[s] = EMPTY;
  for (const SideMembers& side : kSideMembers) leaveSide(b, side, s, keep);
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
