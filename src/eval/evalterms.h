// The pieces of the static evaluation, each from white's point of view.
// Evaluate (evaluate.cpp) applies them in a fixed order.
#ifndef QUORVATH_EVALTERMS_H
#define QUORVATH_EVALTERMS_H

#include <cstdint>

#include "board/bitboard.h"

// Material that no play can mate with: the kings alone, or a king and one
// minor piece against the bare king.
bool mateImpossible(const BitBoard& b);

// Material that no side can win with (only called with fewer than 5 men).
bool isDrawnMaterial(const BitBoard& b);

// A lone king against rook or queen: sets w and returns true.
bool loneKingScore(const BitBoard& b, int& w);

// Kings and pieces by square, trapped rooks, castling rights, pawn shields.
int pieceTerms(const BitBoard& b, bool endgame);

// The pawn-structure term, through the pawn table unless bypassed.
int pawnTerm(const BitBoard& b, bool endgame);

// Middlegame only: development, blocked centre pawns, rooks on the seventh,
// files without pawns.
int middlegameTerms(const BitBoard& b);

// Bit f-1 set for every file f holding a man of the set.
inline uint8_t filesOf(Bitboard set) {
  set |= set >> 32;
  set |= set >> 16;
  set |= set >> 8;
  return static_cast<uint8_t>(set);
}

// Every file of a file mask (bit f-1 for file f) and the files beside them.
inline unsigned withNeighbours(unsigned files) { return (files | files << 1 | files >> 1) & 0xFF; }

#endif
