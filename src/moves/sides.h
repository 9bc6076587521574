// One colour's pieces on a board, so that every generator is written once
// for both colours. White is 1 and black is 0, as in sideToMove.
#ifndef QUORVATH_SIDES_H
#define QUORVATH_SIDES_H

#include "board/bitboard.h"

template <int Colour>
struct Army {
  static_assert(Colour == WHITE || Colour == BLACK, "a side is white or black");
  static constexpr bool kWhite = Colour == WHITE;
  // Black's codes are white's plus 7.
  static constexpr int8_t kCodeOffset = kWhite ? 0 : BKING - WKING;
  static constexpr int8_t KING = WKING + kCodeOffset, QUEEN = WQUEEN + kCodeOffset, ROOK = WROOK + kCodeOffset,
                          KNIGHT = WKNIGHT + kCodeOffset, BISHOP = WBISHOP + kCodeOffset,
                          PAWN = WPAWN + kCodeOffset;
  static Bitboard king(const BitBoard* b) { return kWhite ? b->whiteKing : b->blackKing; }
  static Bitboard queens(const BitBoard* b) { return kWhite ? b->whiteQueens : b->blackQueens; }
  static Bitboard rooks(const BitBoard* b) { return kWhite ? b->whiteRooks : b->blackRooks; }
  static Bitboard bishops(const BitBoard* b) { return kWhite ? b->whiteBishops : b->blackBishops; }
  static Bitboard knights(const BitBoard* b) { return kWhite ? b->whiteKnights : b->blackKnights; }
  static Bitboard pawns(const BitBoard* b) { return kWhite ? b->whitePawns : b->blackPawns; }
  static Bitboard pieces(const BitBoard* b) { return kWhite ? b->whitePieces : b->blackPieces; }
  static int kingSquare(const BitBoard* b) { return kWhite ? b->whiteKingSquare : b->blackKingSquare; }
};

#endif
