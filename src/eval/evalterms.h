// The pieces of the static evaluation, each from white's point of view.
// evaluate (evaluate.cpp) applies them in a fixed order.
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

// What a king brings to the terms from its square: the squares of the rooks
// it walls in (on its back rank), those of its pawn shield were it white or
// black, its file and those beside it (bit f-1 for file f), and its square
// tables. Square 0, no king, brings nothing.
struct KingSquare {
  Bitboard walls, whiteShield, blackShield;
  uint8_t files;
  int8_t whiteMiddle, blackMiddle, endgame;
};
const KingSquare& kingOn(int square);
// The same for a side's kings, however many (a set-up may double them): the
// masks of all of them, the tables of the one on square.
KingSquare kingsAt(Bitboard kings, int square);

// Kings and pieces by square, trapped rooks, castling rights, pawn shields.
int pieceTerms(const BitBoard& b, bool endgame, const KingSquare& white, const KingSquare& black);

// The pawn-structure term, through the pawn table unless bypassed.
int pawnTerm(const BitBoard& b, bool endgame);
// The term as the pawn table holds it for the board's pawns; false when the
// table has no entry for them or is bypassed.
bool storedPawnTerm(const BitBoard& b, int& term);

// Middlegame only: development, blocked centre pawns, rooks on the seventh.
int middlegameTerms(const BitBoard& b);

// The files the middlegame's file terms look at, as file masks (bit f-1 for
// file f, white's in the low byte, black's in the next): files without a
// side's pawns, those of them at or beside the side's king, and the files
// holding a side's rooks or queens.
struct FileMasks {
  unsigned noPawns, exposed, heavy;
};
FileMasks fileMasks(const BitBoard& b, const KingSquare& white, const KingSquare& black);

// Middlegame only: files without pawns, from white's view.
int fileTerms(const BitBoard& b, const FileMasks& m);

// The most the file terms can cost the side to move: its exposed king and
// every enemy heavy file counted for each side without a pawn there.
int fileHarm(const FileMasks& m, bool whiteToMove);

// Bit f-1 set for every file f holding a man of the set.
inline uint8_t filesOf(Bitboard set) {
  set |= set >> 32;
  set |= set >> 16;
  set |= set >> 8;
  return static_cast<uint8_t>(set);
}

// Every file of a file mask (bit f-1 for file f) and the files beside them.
constexpr unsigned withNeighbours(unsigned files) { return (files | files << 1 | files >> 1) & 0xFF; }

#endif
