// One colour's pieces on a board, so that every generator is written once
// for both colours. White is 1 and black is 0, as in sideToMove.
#ifndef QUORVATH_SIDES_H
#define QUORVATH_SIDES_H

#include "board/bitboard.h"

// Declared but not defined, so using a member for any value but WHITE or BLACK fails to compile.
// The colour is a template argument and must be known at compile time; in return, reading a side's
// pieces needs no test of the colour.
template <int Colour>
struct Army;

template <>
struct Army<WHITE> {
  static constexpr int8_t KING = WKING, QUEEN = WQUEEN, ROOK = WROOK, KNIGHT = WKNIGHT,
                          BISHOP = WBISHOP, PAWN = WPAWN;
  static Bitboard king(const BitBoard* b) { return b->whiteKing; }
  static Bitboard queens(const BitBoard* b) { return b->whiteQueens; }
  static Bitboard rooks(const BitBoard* b) { return b->whiteRooks; }
  static Bitboard bishops(const BitBoard* b) { return b->whiteBishops; }
  static Bitboard knights(const BitBoard* b) { return b->whiteKnights; }
  static Bitboard pawns(const BitBoard* b) { return b->whitePawns; }
  static Bitboard pieces(const BitBoard* b) { return b->whitePieces; }
  // A square number, not a bit: a king on square 5 is bit 4 in a bitboard. LegalityTest checks
  // this number with onBoard before following rays from it.
  static int kingSquare(const BitBoard* b) { return b->whiteKingSquare; }
};

// Keeps the same member names and types as the white specialization: code written against
// Army<Colour> compiles for both colours only while the two match.
template <>
struct Army<BLACK> {
  static constexpr int8_t KING = BKING, QUEEN = BQUEEN, ROOK = BROOK, KNIGHT = BKNIGHT,
                          BISHOP = BBISHOP, PAWN = BPAWN;
  static Bitboard king(const BitBoard* b) { return b->blackKing; }
  static Bitboard queens(const BitBoard* b) { return b->blackQueens; }
  static Bitboard rooks(const BitBoard* b) { return b->blackRooks; }
  static Bitboard bishops(const BitBoard* b) { return b->blackBishops; }
  static Bitboard knights(const BitBoard* b) { return b->blackKnights; }
  static Bitboard pawns(const BitBoard* b) { return b->blackPawns; }
  static Bitboard pieces(const BitBoard* b) { return b->blackPieces; }
  static int kingSquare(const BitBoard* b) { return b->blackKingSquare; }
};


#endif
